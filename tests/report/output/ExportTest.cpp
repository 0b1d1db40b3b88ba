// PDF and PNG export of prepared pages, read back with poppler's tools.
#include "tests/support/PrintedOutput.h"
#include "tests/report/prepare/PrepareFixture.h"

#include "report/engine/TfrxLineView.h"
#include "report/engine/TfrxShapeView.h"
#include "report/engine/output/PageRenderer.h"
#include "report/engine/output/PdfExport.h"

#include <QImage>
#include <QTemporaryDir>

using jx::test::ReportBuilder;

namespace {

// Two report pages: a portrait list of Chinese names over two pages and a
// landscape A5 page.
struct Invoice {
    ReportBuilder b;
    TfrxDBDataset* d = nullptr;

    Invoice() {
        QStringList names;
        for (int i = 1; i <= 30; ++i) names << QStringLiteral("张三丰%1号").arg(i);
        d = b.Data(QStringLiteral("d"), {QStringLiteral("name")}, jx::test::RowsOf(names));
        auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 15);
        TfrxMemoView* caption = b.Memo(title, QStringLiteral("Caption"), QStringLiteral("收款收据"), 0, 190);
        caption->Font.Size = 16;
        caption->HAlign = frx::haCenter;
        auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
        TfrxMemoView* name = b.FieldMemo(master, QStringLiteral("Name"), d, QStringLiteral("name"), 0, 60);
        name->Frame.Typ = frx::ftLeft | frx::ftRight | frx::ftTop | frx::ftBottom;
        auto line = std::make_unique<TfrxLineView>();
        line->SetParent(master);
        line.release()->SetBounds(70, 5, 50, 0);
        auto* footer = b.Band<TfrxPageFooter>(QStringLiteral("PageFooter1"), 10);
        b.Memo(footer, QStringLiteral("PageNo"), QStringLiteral("第[Page#]页"));

        auto page = std::make_unique<TfrxReportPage>();
        page->SetParent(&b.Report);
        TfrxReportPage* second = page.release();
        second->SetName(QStringLiteral("Page2"));
        second->SetPaperSize(11);
        second->SetOrientation(frx::poLandscape);
        auto band = std::make_unique<TfrxReportTitle>();
        band->SetParent(second);
        TfrxReportTitle* t2 = band.release();
        t2->SetName(QStringLiteral("Title2"));
        t2->SetBounds(0, 0, 180, 20);
        auto memo = std::make_unique<TfrxMemoView>();
        memo->SetParent(t2);
        TfrxMemoView* m = memo.release();
        m->SetName(QStringLiteral("Landscape"));
        m->SetBounds(0, 0, 180, 20);
        m->SetText(QStringLiteral("横向页：人民币壹佰元整"));
        auto shape = std::make_unique<TfrxShapeView>();
        shape->SetParent(t2);
        shape.release()->SetBounds(100, 2, 30, 15);
    }
};

} // namespace

TEST(Export, PdfHoldsEveryPageAtItsPaperSizeWithItsChineseText) {
    Invoice inv;
    ASSERT_TRUE(inv.b.Prepare());
    ASSERT_EQ(inv.b.PageCount(), 3);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("收据.pdf"));
    jx::engine::ExportToPdf(inv.b.Pages(), file, QStringLiteral("收据"));

    EXPECT_EQ(jx::test::PdfPageCount(file), 3);
    // A4 portrait twice, then A5 landscape (points).
    EXPECT_EQ(jx::test::PdfPageSizes(file),
              (QStringList{QStringLiteral("595 x 842"), QStringLiteral("595 x 842"), QStringLiteral("595 x 420")}));
    const QString text = jx::test::PdfText(file);
    for (const QString& expected : {QStringLiteral("收款收据"), QStringLiteral("张三丰1号"), QStringLiteral("张三丰30号"),
                                    QStringLiteral("第2页"), QStringLiteral("横向页：人民币壹佰元整")})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Page breaks of the text follow the prepared pages.
    const QStringList pages = text.split(QChar(0x0C));
    ASSERT_GE(pages.size(), 3);
    // Title to 25 mm, rows of 10 mm above the page footer: 25 on page 1.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("张三丰25号")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("张三丰26号")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("张三丰26号")));
    // The Chinese glyphs come from the embedded family that stands in for 宋体.
    EXPECT_TRUE(jx::test::PdfFonts(file).contains(QStringLiteral("UMingCN"))) << jx::test::PdfFonts(file).toStdString();
}

TEST(Export, ExportingNothingOrToAnUnwritablePlaceFails) {
    jx::engine::TfrxPreviewPages none;
    QTemporaryDir dir;
    EXPECT_THROW(jx::engine::ExportToPdf(none, dir.filePath(QStringLiteral("x.pdf"))), jx::Exception);
    Invoice inv;
    ASSERT_TRUE(inv.b.Prepare());
    EXPECT_THROW(jx::engine::ExportToPdf(inv.b.Pages(), dir.filePath(QStringLiteral("missing/x.pdf"))), jx::Exception);
    EXPECT_THROW(jx::engine::ExportToPng(inv.b.Pages(), dir.filePath(QStringLiteral("missing")), QStringLiteral("p")),
                 jx::Exception);
}

TEST(Export, PngPagesHaveThePaperSizeAndShowTheirInk) {
    Invoice inv;
    ASSERT_TRUE(inv.b.Prepare());
    QTemporaryDir dir;
    const QStringList files = jx::engine::ExportToPng(inv.b.Pages(), dir.path(), QStringLiteral("page"), 100);
    ASSERT_EQ(files.size(), 3);
    const QImage first(files[0]);
    const QImage third(files[2]);
    EXPECT_EQ(first.size(), QSize(827, 1169)); // A4 at 100 dpi
    EXPECT_EQ(third.size(), QSize(827, 583));  // A5 landscape
    // Ink where the caption and the first name's frame are, none in the margin.
    auto inkIn = [](const QImage& image, const QRect& mm) {
        const double k = 100 / 25.4;
        int dark = 0;
        for (int y = int(mm.top() * k); y < int(mm.bottom() * k); ++y)
            for (int x = int(mm.left() * k); x < int(mm.right() * k); ++x)
                if (qGray(image.pixel(x, y)) < 128) ++dark;
        return dark;
    };
    EXPECT_GT(inkIn(first, QRect(90, 10, 40, 15)), 50);  // 收款收据, centred
    EXPECT_GT(inkIn(first, QRect(10, 25, 60, 10)), 100); // frame and 张三丰1号
    EXPECT_EQ(inkIn(first, QRect(0, 0, 9, 280)), 0);     // the left margin
}

TEST(Export, ObjectsThatAreNotPrintableShowOnlyOnScreen) {
    jx::engine::PreparedPage page;
    jx::engine::PreparedObject box;
    box.Kind = jx::engine::PreparedKind::Shape;
    box.Rect = QRectF(10, 10, 50, 50);
    box.Fill = QColor(Qt::black);
    box.Printable = false;
    page.Objects.push_back(box);
    const QImage screen = jx::engine::RenderPageImage(page, 50, jx::engine::RenderTarget::Screen);
    const QImage output = jx::engine::RenderPageImage(page, 50, jx::engine::RenderTarget::Output);
    const QPoint middle(int(35 * 50 / 25.4), int(35 * 50 / 25.4));
    EXPECT_EQ(qGray(screen.pixel(middle)), 0);
    EXPECT_EQ(qGray(output.pixel(middle)), 255);
}
