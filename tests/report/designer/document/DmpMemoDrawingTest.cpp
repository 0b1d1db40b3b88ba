// Dot-matrix memos in the designer look as their page prints them: in the
// fixed-pitch type of their style, one character a column of the grid.
#include "DocumentFixture.h"

#include "report/engine/TfrxDMPPage.h"
#include "report/engine/designer/WorkspaceGeometry.h"
#include "report/engine/views/TfrxDMPMemoView.h"

#include <QImage>

using namespace jx::engine;

namespace {

// Millimetres from the first to the last dark pixel across the rectangle.
double inkWidthMm(const QImage& shown, const QRect& area, double pixelsPerMm) {
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (qGray(shown.pixel(x, y)) < 110) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return first < 0 ? 0 : (last - first + 1) / pixelsPerMm;
}

} // namespace

class DmpMemoDrawing : public DocumentFixture {};

TEST_F(DmpMemoDrawing, MemosShowTheTypeTheyPrintIn) {
    auto page = std::make_unique<TfrxDMPPage>();
    page->SetParent(&report);
    TfrxDMPPage* dmp = page.release(); // owned by the report
    dmp->SetName(QStringLiteral("DmpPage1"));
    document->ReloadReport();
    document->SetCurrentPageIndex(int(document->Pages().indexOf(dmp)));
    auto* band = qobject_cast<TfrxBand*>(document->InsertObject(TfrxReportTitle::staticMetaObject, dmp));
    ASSERT_NE(band, nullptr);
    const QString text = QStringLiteral("iiiiiiiiii");
    struct Row {
        const QMetaObject* cls;
        double top;
    };
    QList<TfrxMemoView*> memos;
    for (const Row& row : {Row{&TfrxDMPMemoView::staticMetaObject, 2}, Row{&TfrxMemoView::staticMetaObject, 12},
                           Row{&TfrxDMPMemoView::staticMetaObject, 22}}) {
        auto* memo = qobject_cast<TfrxMemoView*>(document->InsertObject(*row.cls, band, QRectF(0, row.top, 60, 8)));
        ASSERT_NE(memo, nullptr);
        memo->SetText(text);
        memos.push_back(memo);
    }
    auto* command = qobject_cast<TfrxDMPCommand*>(
        document->InsertObject(TfrxDMPCommand::staticMetaObject, band, QRectF(70, 2, 30, 8)));
    ASSERT_NE(command, nullptr);
    command->Command = QStringLiteral("#27#69");
    // The last one in condensed 12 cpi type.
    qobject_cast<TfrxDMPMemoView*>(memos[2])->FontStyle = frxdmp::TfrxDMPFontStyles(frxdmp::fsx12cpi) | frxdmp::fsxCondensed;
    workspace->SetZoom(2);
    document->ClearSelection();  // no handles over the texts

    const QImage shown = workspace->Canvas().grab().toImage();
    const double k = workspace->PixelsPerMm();
    const auto widthOf = [&](TfrxMemoView* memo) {
        const QRectF mm = designRectMm(*memo);
        const QRect area(workspace->CanvasPointOf(mm.topLeft()), workspace->CanvasPointOf(mm.bottomRight()));
        return inkWidthMm(shown, area.adjusted(2, 2, -2, -2), k);
    };
    // Ten columns of 1/10 inch: nine from the first character to the last
    // (within a tenth: the screen's type rounds its widths to whole pixels).
    const double pica = 9 * 2.54, condensed = 9 * 25.4 / (12 * 1.714);
    EXPECT_NEAR(widthOf(memos[0]), pica, pica / 10);
    EXPECT_LT(widthOf(memos[1]), 12);  // the designer's ordinary memo font
    EXPECT_NEAR(widthOf(memos[2]), condensed, condensed / 10);

    // A printer command prints nothing on a page; the designer shows its command.
    const QRectF mm = designRectMm(*command);
    const QRect area = QRect(workspace->CanvasPointOf(mm.topLeft()), workspace->CanvasPointOf(mm.bottomRight()))
                           .adjusted(3, 3, -3, -3);
    int written = 0;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y) written += qGray(shown.pixel(x, y)) < 225;  // darker than the band
    EXPECT_GT(written, 20);
}
