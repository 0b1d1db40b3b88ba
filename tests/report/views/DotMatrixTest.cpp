// A dot-matrix page of a template of ours printed as an ordinary page: its
// memos where the character grid puts them, in a fixed-pitch font whose
// characters are one grid column wide; printer commands left out.
#include "report/engine/TfrxDMPPage.h"
#include "report/engine/prepare/TextLayout.h"
#include "report/engine/views/TfrxDMPMemoView.h"
#include "tests/report/template/Fr3Support.h"
#include "tests/report/views/ViewsSupport.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

constexpr double kColumn = 2.54;        // mm: 1/10 inch
constexpr double kRow = 17 * 25.4 / 96; // mm

class DotMatrix : public ::testing::Test {
protected:
    void SetUp() override {
        report.LoadFromFile(Fr3Path(QStringLiteral("dotmatrix.fr3")));
        data = std::make_unique<TextData>(
            report, QStringLiteral("rows"), QStringList{QStringLiteral("code"), QStringLiteral("name")},
            std::vector<QStringList>{{QStringLiteral("0001"), QStringLiteral("BOLTS M6")},
                                     {QStringLiteral("0002"), QStringLiteral("NUTS M6")}});
    }
    TfrxReport report{nullptr};
    std::unique_ptr<TextData> data;
};

TEST_F(DotMatrix, ThePageAndItsViewsLoadAsTheirOwnClasses) {
    auto* page = ObjectOf<TfrxDMPPage>(report, QStringLiteral("Page1"));
    ASSERT_NE(page, nullptr);
    EXPECT_NEAR(page->PaperWidth, 83 * kColumn, 1e-3);
    auto* header = ObjectOf<TfrxDMPMemoView>(report, QStringLiteral("HeaderMemo"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->FontStyle, frxdmp::TfrxDMPFontStyles(frxdmp::fsxBold));
    EXPECT_EQ(ObjectOf<TfrxDMPMemoView>(report, QStringLiteral("NameMemo"))->FontStyle,
              frxdmp::TfrxDMPFontStyles(frxdmp::fsx12cpi));
    EXPECT_NE(ObjectOf<TfrxDMPCommand>(report, QStringLiteral("ResetCommand")), nullptr);
    // Saved as loaded: the same classes, the type as a number.
    const QString saved = QString::fromUtf8(SaveFr3(report));
    for (const char* part : {"<TfrxDMPPage Name=\"Page1\"", "<TfrxDMPMemoView Name=\"NameMemo\"", "FontStyle=\"128\"",
                             "<TfrxDMPCommand Name=\"ResetCommand\"", "Command=\"#27#64\"", "<TfrxDMPLineView Name=\"RowLine\""})
        EXPECT_TRUE(saved.contains(QLatin1String(part))) << part;
}

TEST_F(DotMatrix, MemosPrintOnTheCharacterGridInAFixedPitchFont) {
    ASSERT_TRUE(report.PrepareReport());
    ASSERT_EQ(report.PreviewPages().Count(), 1);
    const engine::PreparedPage& page = report.PreviewPages().Page(0);
    const double left = kColumn;   // margin: one column
    const double top = 4.49791376; // margin: one row
    const auto header = ObjectsNamed(page, QStringLiteral("HeaderMemo"));
    ASSERT_EQ(header.size(), 1u);
    EXPECT_EQ(header[0]->Text, QStringLiteral("STOCK LIST"));
    EXPECT_NEAR(header[0]->Rect.left(), left + 10 * kColumn, 1e-3);
    EXPECT_NEAR(header[0]->Rect.top(), top + kRow, 1e-3);
    EXPECT_TRUE(header[0]->Style->Font.Style.testFlag(frx::fsBold));

    const auto codes = ObjectsNamed(page, QStringLiteral("CodeMemo"));
    const auto names = ObjectsNamed(page, QStringLiteral("NameMemo"));
    ASSERT_EQ(codes.size(), 2u);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1]->Text, QStringLiteral("NUTS M6"));
    // Rows follow each other a grid row apart, after the two header rows.
    EXPECT_NEAR(codes[0]->Rect.top(), top + 2 * kRow, 1e-3);
    EXPECT_NEAR(codes[1]->Rect.top() - codes[0]->Rect.top(), kRow, 1e-3);
    EXPECT_NEAR(names[0]->Rect.left(), left + 13 * kColumn, 1e-3);

    // Ten characters of pica type fill ten columns; twelve of elite type
    // fill ten columns too.
    engine::TextMeasurer measurer;
    EXPECT_NEAR(measurer.WidthOf(QStringLiteral("0123456789"), *codes[0]->Style), 10 * kColumn, 0.3);
    EXPECT_NEAR(measurer.WidthOf(QStringLiteral("0123456789AB"), *names[0]->Style), 10 * kColumn, 0.3);
    EXPECT_EQ(codes[0]->Style->GapX, 0);

    // The printer command is no output of an ordinary page; the line is.
    EXPECT_TRUE(ObjectsNamed(page, QStringLiteral("ResetCommand")).empty());
    EXPECT_EQ(ObjectsNamed(page, QStringLiteral("RowLine")).size(), 2u);
}

TEST_F(DotMatrix, WideTypeTakesTwoColumnsACharacter) {
    double spacing = 0;
    const TfrxFont pica = TfrxDMPMemoView::FontOf(frxdmp::TfrxDMPFontStyles(), spacing);
    EXPECT_EQ(spacing, 0);
    EXPECT_EQ(pica.Name, QStringLiteral("Courier New"));
    const TfrxFont wide = TfrxDMPMemoView::FontOf(frxdmp::fsxWide, spacing);
    EXPECT_NEAR(spacing, kColumn, 1e-9);
    engine::TextStyle style;
    style.Font = wide;
    style.CharSpacing = spacing;
    style.GapX = 0;
    engine::TextMeasurer measurer;
    EXPECT_NEAR(measurer.WidthOf(QStringLiteral("ABCDE"), style), 10 * kColumn, kColumn + 0.1);
}

} // namespace
} // namespace jx::test
