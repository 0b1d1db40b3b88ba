// A template of ours with a bar code, a cross table, a gradient view and a
// gradient fill printed through CUPS: the PDF the queue wrote is read back
// for its texts, its colours where the gradients lie, and its bar code.
#include "tests/report/template/Fr3Support.h"
#include "tests/report/views/BarcodeDecoder.h"
#include "tests/report/views/ViewsSupport.h"
#include "tests/support/PrintedOutput.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

// The first page of a PDF as a picture.
QImage PdfPage(const QString& pdf, int dpi, const QString& folder) {
    const QString prefix = QDir(folder).filePath(QStringLiteral("page"));
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                         QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, prefix});
    QImage image(prefix + QStringLiteral(".png"));
    if (!image.isNull()) {
        const int dotsPerMeter = int(dpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
    }
    return image;
}

TEST(PrintedViews, ABarCodeACrossTableAndGradientsReachThePrintedPdf) {
    if (!HaveDefaultPrinter()) GTEST_SKIP() << "no CUPS default printer";
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("printed.fr3")));
    TextData sales(report, QStringLiteral("sales"),
                   {QStringLiteral("地区"), QStringLiteral("月份"), QStringLiteral("金额")},
                   {{QStringLiteral("华东"), QStringLiteral("1月"), QStringLiteral("10")},
                    {QStringLiteral("华东"), QStringLiteral("2月"), QStringLiteral("20")},
                    {QStringLiteral("华北"), QStringLiteral("1月"), QStringLiteral("5")},
                    {QStringLiteral("华北"), QStringLiteral("2月"), QStringLiteral("7.5")}});
    ASSERT_TRUE(report.PrepareReport());
    report.PrintOptions.ShowDialog = false;
    report.PrintTitle = UniqueTitle(QStringLiteral("views"));
    const QDateTime since = QDateTime::currentDateTime();
    report.Print();
    const QString pdf = WaitForPrintedPdf(report.PrintTitle, since);
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = PdfText(pdf);
    // The cross table's headers, totals and grand total (10 + 20 + 5 + 7.5).
    for (const char* expected : {"渐变与条码 GRADIENT-BARCODE", "FILLED", "JX170042", "华东", "华北", "1月", "2月",
                                 "合计", "总计", "42.5"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QImage page = PdfPage(pdf, 150, folder.path());
    ASSERT_FALSE(page.isNull());
    const engine::PreparedPage& prepared = report.PreviewPages().Page(0);
    auto at = [&](const char* view, double fx, double fy) {
        const auto objects = ObjectsNamed(prepared, QString::fromLatin1(view));
        return objects.size() == 1 ? ColourIn(page, objects[0]->Rect, fx, fy) : QColor();
    };
    // Red on the left running to blue on the right; green above blue.
    EXPECT_TRUE(Near(at("Band1", 0.08, 0.5), QColor(255, 0, 0), 50)) << at("Band1", 0.08, 0.5);
    EXPECT_TRUE(Near(at("Band1", 0.92, 0.5), QColor(0, 0, 255), 50)) << at("Band1", 0.92, 0.5);
    EXPECT_TRUE(Near(at("FilledMemo", 0.9, 0.06), QColor(0, 255, 0), 50)) << at("FilledMemo", 0.9, 0.06);
    EXPECT_TRUE(Near(at("FilledMemo", 0.9, 0.94), QColor(0, 0, 255), 50)) << at("FilledMemo", 0.9, 0.94);
    if (HasReader(Reader::Zbar)) {
        EXPECT_EQ(DecodeBarcodes(PdfPage(pdf, 300, folder.path())), QStringList{QStringLiteral("JX170042")});
    }
    if (!::testing::Test::HasFailure()) RemovePrintedPdfs(report.PrintTitle);
}

// Memos with HTML tags, a highlight's gradient and a drop shadow, and an
// arrowhead, printed through CUPS and read back from the PDF.
TEST(PrintedViews, HtmlTagsHighlightsShadowsAndArrowsReachThePrintedPdf) {
    if (!HaveDefaultPrinter()) GTEST_SKIP() << "no CUPS default printer";
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("printedmemos.fr3")));
    ASSERT_TRUE(report.PrepareReport());
    report.PrintOptions.ShowDialog = false;
    report.PrintTitle = UniqueTitle(QStringLiteral("memos"));
    const QDateTime since = QDateTime::currentDateTime();
    report.Print();
    const QString pdf = WaitForPrintedPdf(report.PrintTitle, since);
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = PdfText(pdf).simplified();
    for (const char* expected : {"PRINTED BOLD REDPART <KEPT>", "HIGHLIGHTED", "SHADOW"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("<b>"))) << text.toStdString();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QImage page = PdfPage(pdf, 150, folder.path());
    ASSERT_FALSE(page.isNull());
    const engine::PreparedPage& prepared = report.PreviewPages().Page(0);
    auto rectOf = [&](const char* view) {
        const auto objects = ObjectsNamed(prepared, QString::fromLatin1(view));
        return objects.size() == 1 ? objects[0]->Rect : QRectF();
    };
    auto at = [&](const char* view, double fx, double fy) { return ColourIn(page, rectOf(view), fx, fy); };
    EXPECT_TRUE(Near(at("HighMemo", 0.95, 0.06), QColor(0, 255, 0), 50)) << at("HighMemo", 0.95, 0.06);
    EXPECT_TRUE(Near(at("HighMemo", 0.95, 0.94), QColor(0, 0, 255), 50)) << at("HighMemo", 0.95, 0.94);
    EXPECT_TRUE(Near(at("ShadowMemo", 0.98, 0.6), QColor(0, 128, 0), 50)) << at("ShadowMemo", 0.98, 0.6);
    EXPECT_TRUE(Near(at("ShadowMemo", 0.98, 0.04), QColor(Qt::white), 30)) << at("ShadowMemo", 0.98, 0.04);
    int red = 0;
    for (int x = 0; x < 400; ++x)
        for (int y = 0; y < 20; ++y)
            if (Near(at("HtmlMemo", x / 400.0, y / 20.0), QColor(255, 0, 0), 70)) ++red;
    EXPECT_GT(red, 50);
    // Inside the solid head: 8 screen units back from the end, 2 across.
    const QRectF line = rectOf("ArrowLine");
    const QRectF head(line.right() - 8 * 25.4 / 96, line.top() + 2 * 25.4 / 96, 0, 0);
    EXPECT_TRUE(Near(ColourIn(page, head, 0, 0), QColor(255, 0, 0), 60)) << ColourIn(page, head, 0, 0);
    if (!::testing::Test::HasFailure()) RemovePrintedPdfs(report.PrintTitle);
}

} // namespace
} // namespace jx::test
