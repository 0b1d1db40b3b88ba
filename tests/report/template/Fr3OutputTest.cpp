// A template of the engine's format prepared with data: the pages, texts
// and places it gives, on the screen and through a real print to CUPS.
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/dialog/TfrxDialogPage.h"
#include "report/engine/prepare/TfrxEngine.h"
#include "report/engine/prepare/TfrxPreviewPages.h"
#include "tests/report/template/Fr3Support.h"
#include "tests/support/PrintedOutput.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

// The invoice asks in a dialog page first; the tests answer it with OK.
void answerDialogsWithOk(TfrxReport& report) {
    report.Engine().OnRunDialog = [](TfrxDialogPage& page) { page.SetModalResult(frxdlg::mrOk); };
}

std::vector<QStringList> orderRows(int count) {
    std::vector<QStringList> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), QString::number(i * 1.5, 'f', 2)});
    return rows;
}

std::vector<const engine::PreparedObject*> objectsOf(const engine::PreparedPage& page, const QString& view) {
    std::vector<const engine::PreparedObject*> found;
    for (const engine::PreparedObject& o : page.Objects)
        if (o.Name == view) found.push_back(&o);
    return found;
}

TEST(Fr3Output, TheTemplatePreparesIntoPagesTextsAndPlaces) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("invoice.fr3")));
    answerDialogsWithOk(report);
    TextData data(report, QStringLiteral("orders"), {QStringLiteral("编码"), QStringLiteral("金额")}, orderRows(3));
    ASSERT_TRUE(report.PrepareReport());
    const engine::TfrxPreviewPages& pages = report.PreviewPages();
    ASSERT_EQ(pages.Count(), 1);
    const engine::PreparedPage& page = pages.Page(0);
    EXPECT_DOUBLE_EQ(page.Height, 148);

    const auto title = objectsOf(page, QStringLiteral("TitleMemo"));
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0]->Text, QStringLiteral("销售单"));
    // Bands print one below the other from the top margin.
    EXPECT_NEAR(title[0]->Rect.top(), 10, 1e-3);
    EXPECT_NEAR(title[0]->Rect.width(), 190, 1e-3);

    const auto codes = objectsOf(page, QStringLiteral("CodeMemo"));
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[0]->Text, QStringLiteral("A001"));
    EXPECT_EQ(codes[2]->Text, QStringLiteral("A003"));
    EXPECT_NEAR(codes[1]->Rect.top() - codes[0]->Rect.top(), 5, 1e-3);
    const auto amounts = objectsOf(page, QStringLiteral("AmountMemo"));
    ASSERT_EQ(amounts.size(), 3u);
    EXPECT_EQ(amounts[1]->Text, QStringLiteral("3.00"));
    EXPECT_NEAR(amounts[0]->Rect.left(), 40, 1e-3);
    EXPECT_EQ(amounts[0]->Style->Font.Color, QColor(255, 0, 0));

    const auto total = objectsOf(page, QStringLiteral("TotalMemo"));
    ASSERT_EQ(total.size(), 1u);
    EXPECT_EQ(total[0]->Text, QStringLiteral("玖元整")); // 1.5 + 3 + 4.5
    // The rich text view is kept, not drawn.
    EXPECT_TRUE(objectsOf(page, QStringLiteral("Rich1")).empty());
}

TEST(Fr3Output, ManyRowsRunOverPagesOfTheTemplatesPaper) {
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("invoice.fr3")));
    answerDialogsWithOk(report);
    TextData data(report, QStringLiteral("orders"), {QStringLiteral("编码"), QStringLiteral("金额")}, orderRows(40));
    ASSERT_TRUE(report.PrepareReport());
    // 128 mm of room: title 10 + gap, 5 mm rows.
    EXPECT_GE(report.PreviewPages().Count(), 2);
    int rows = 0;
    for (int p = 0; p < report.PreviewPages().Count(); ++p) rows += int(objectsOf(report.PreviewPages().Page(p), QStringLiteral("CodeMemo")).size());
    EXPECT_EQ(rows, 40);
}

TEST(Fr3Output, APrintToCupsCarriesTheTemplatesTexts) {
    if (!HaveDefaultPrinter()) GTEST_SKIP() << "no CUPS default printer";
    TfrxReport report(nullptr);
    report.LoadFromFile(Fr3Path(QStringLiteral("packing.fr3")));
    report.EngineOptions.DoublePass = true;
    TextData data(report, QStringLiteral("items"), {QStringLiteral("item"), QStringLiteral("qty")},
                  {{QStringLiteral("FR3-777 bolts"), QStringLiteral("12")}, {QStringLiteral("FR3-778 nuts"), QStringLiteral("7")}});
    ASSERT_TRUE(report.PrepareReport());
    report.PrintOptions.ShowDialog = false;
    report.PrintTitle = UniqueTitle(QStringLiteral("fr3"));
    const QDateTime since = QDateTime::currentDateTime();
    report.Print();
    const QString pdf = WaitForPrintedPdf(report.PrintTitle, since);
    ASSERT_FALSE(pdf.isEmpty());
    const QString text = PdfText(pdf);
    for (const char* expected : {"Packing list PL-2024-001", "FR3-777 bolts", "FR3-778 nuts", "12", "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();
    // The template's paper: A4.
    EXPECT_EQ(PdfPageSizes(pdf), QStringList{QStringLiteral("595 x 842")});
    if (!::testing::Test::HasFailure()) RemovePrintedPdfs(report.PrintTitle);
}

} // namespace
} // namespace jx::test
