// Report pages: paper by number, orientation, and the footer reserve that
// blank rows leave free.
#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxReportPage.h"
#include "tests/report/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

TEST(ReportPage, ANewPageIsPortraitA4WithTenMillimetreMargins) {
    TfrxReportPage page;
    EXPECT_EQ(page.PaperSize(), 9);
    EXPECT_EQ(page.Orientation(), frx::poPortrait);
    EXPECT_EQ(page.PaperWidth, 210);
    EXPECT_EQ(page.PaperHeight, 297);
    EXPECT_EQ(page.LeftMargin, 10);
    EXPECT_EQ(page.BottomMargin, 10);
    EXPECT_FALSE(page.EndlessHeight);
    EXPECT_EQ(page.ContentWidth(), 190);
}

TEST(ReportPage, PaperNumbersSetTheSizeForTheOrientation) {
    struct Case {
        int size;
        frx::TPrinterOrientation orientation;
        double width, height;
    };
    const Case cases[] = {{9, frx::poPortrait, 210, 297},  {9, frx::poLandscape, 297, 210},
                          {8, frx::poPortrait, 297, 420},  {11, frx::poLandscape, 210, 148},
                          {1, frx::poPortrait, 215.9, 279.4}};
    for (const Case& c : cases) {
        TfrxReportPage page;
        page.SetOrientation(c.orientation);
        page.SetPaperSize(c.size);
        EXPECT_EQ(page.PaperWidth, c.width) << c.size;
        EXPECT_EQ(page.PaperHeight, c.height) << c.size;
    }
}

TEST(ReportPage, CustomPaperKeepsItsMeasuresAndTurnsWithThePage) {
    TfrxReportPage page;
    page.SetPaperSize(TfrxReportPage::kCustomPaper);
    page.PaperWidth = 241;
    page.PaperHeight = 93.1;
    page.SetOrientation(frx::poLandscape);
    EXPECT_EQ(page.PaperWidth, 93.1);
    EXPECT_EQ(page.PaperHeight, 241);
    page.SetOrientation(frx::poLandscape);  // no change, no swap
    EXPECT_EQ(page.PaperWidth, 93.1);

    // A template restores the custom landscape page as it was.
    TfrxReport report(nullptr);
    auto owned = std::make_unique<TfrxReportPage>();
    owned->SetParent(&report);
    owned.release()->SetName(QStringLiteral("Page1"));
    auto* stored = qobject_cast<TfrxReportPage*>(report.FindObject(QStringLiteral("Page1")));
    stored->SetPaperSize(TfrxReportPage::kCustomPaper);
    stored->PaperWidth = 241;
    stored->PaperHeight = 93.1;
    stored->SetOrientation(frx::poLandscape);
    TfrxReport loaded(nullptr);
    loadBytes(loaded, saved(report));
    auto* back = qobject_cast<TfrxReportPage*>(loaded.FindObject(QStringLiteral("Page1")));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->PaperSize(), TfrxReportPage::kCustomPaper);
    EXPECT_EQ(back->Orientation(), frx::poLandscape);
    EXPECT_EQ(back->PaperWidth, 93.1);
    EXPECT_EQ(back->PaperHeight, 241);
}

// GetFooterHeight counts every footer and group footer band of the page,
// visible or not, whichever data band it belongs to, and nothing else.
TEST(ReportPage, FooterHeightIsTheSumOfFootersAndGroupFooters) {
    TfrxReport report(nullptr);
    report.NewReport();
    auto* page = qobject_cast<TfrxReportPage*>(report.FindObject(QStringLiteral("Page1")));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetFooterHeight(), 0);

    auto addBand = [&](TfrxBand* band, double height, bool visible = true) {
        band->SetHeight(height);
        band->SetVisible(visible);
        band->CreateUniqueName();
    };
    addBand(new TfrxMasterData(page), 5);
    addBand(new TfrxFooter(page), 7.5);
    addBand(new TfrxDetailData(page), 4);
    addBand(new TfrxFooter(page), 3, false);  // hidden, still counted
    addBand(new TfrxGroupHeader(page), 6);
    addBand(new TfrxGroupFooter(page), 2.25);
    addBand(new TfrxGroupFooter(page), 0);
    addBand(new TfrxPageFooter(page), 20);
    addBand(new TfrxColumnFooter(page), 11);
    addBand(new TfrxReportSummary(page), 13);
    addBand(new TfrxChild(page), 17);
    EXPECT_DOUBLE_EQ(page->GetFooterHeight(), 7.5 + 3 + 2.25);

    // Footers of another page are that page's.
    auto* other = new TfrxReportPage(&report);
    addBand(new TfrxFooter(other), 100);
    EXPECT_DOUBLE_EQ(page->GetFooterHeight(), 12.75);
    EXPECT_DOUBLE_EQ(other->GetFooterHeight(), 100);
}

} // namespace
} // namespace jx::test
