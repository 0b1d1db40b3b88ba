// How bands flow over pages: side-by-side columns of data bands and of
// pages, blocks kept on one page, footers after each row, page numbers
// that start again with a group, child and overlay bands.
#include "tests/report/prepare/PrepareFixture.h"

using jx::test::ReportBuilder;
using jx::test::Row;

namespace {

std::vector<Row> numbers(int count, int from = 1) {
    std::vector<Row> rows;
    for (int i = from; i < from + count; ++i) rows.push_back({i});
    return rows;
}

// Page 1 of A4 with 10 mm margins: bands run from 10 mm to 287 mm.
constexpr double kTop = 10;
constexpr double kBottom = 287;

} // namespace

TEST(DataBandColumns, RowsGoAcrossTheColumnsThenDown) {
    ReportBuilder b;
    auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, numbers(7));
    auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
    master->Columns = 3;
    master->ColumnWidth = 60;
    master->ColumnGap = 5;
    b.FieldMemo(master, QStringLiteral("N"), d, QStringLiteral("n"), 0, 50);
    // Aligned objects align within their column.
    b.Memo(master, QStringLiteral("R"), QStringLiteral("右"), 0, 10)->Align = frx::baRight;
    b.Band<TfrxFooter>(QStringLiteral("Footer1"), 5);
    ASSERT_TRUE(b.Prepare());
    const auto rows = b.Outputs(0, QStringLiteral("MasterData1"));
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(rows[i].Top, kTop + 10 * double(i / 3));
        EXPECT_DOUBLE_EQ(rows[i].Left, b.Page->LeftMargin + 65 * double(i % 3));
        EXPECT_EQ(rows[i].Column, int(i % 3) + 1);
    }
    const auto n = b.RectsOf(0, QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(n.at(4).left(), b.Page->LeftMargin + 65);
    EXPECT_DOUBLE_EQ(n.at(4).top(), kTop + 10);
    EXPECT_DOUBLE_EQ(b.RectsOf(0, QStringLiteral("R")).at(4).left(), b.Page->LeftMargin + 65 + 50);
    // The footer comes below the last, unfinished row.
    EXPECT_DOUBLE_EQ(b.Outputs(0, QStringLiteral("Footer1")).at(0).Top, kTop + 30);
}

TEST(DataBandColumns, ARowOfColumnsThatDoesNotFitStartsTheNextPage) {
    ReportBuilder b;
    auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, numbers(60));
    auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
    master->Columns = 2;
    b.FieldMemo(master, QStringLiteral("N"), d, QStringLiteral("n"));
    ASSERT_TRUE(b.Prepare());
    ASSERT_EQ(b.PageCount(), 2);
    // 27 rows of 2 fit into 277 mm.
    EXPECT_EQ(b.Outputs(0, QStringLiteral("MasterData1")).size(), 54u);
    const auto next = b.Outputs(1, QStringLiteral("MasterData1"));
    ASSERT_EQ(next.size(), 6u);
    EXPECT_DOUBLE_EQ(next.front().Top, kTop);
    EXPECT_EQ(next.front().Column, 1);
    EXPECT_DOUBLE_EQ(next.at(1).Left, b.Page->LeftMargin + b.Page->ContentWidth() / 2);
    EXPECT_EQ(b.TextsOf(1, QStringLiteral("N")).front(), QStringLiteral("55"));
}

TEST(PageColumns, BandsFillTheFirstColumnThenTheNextUnderTheSamePageHeader) {
    ReportBuilder b;
    b.Page->Columns = 2;
    b.Page->ColumnWidth = 95;
    auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, numbers(70));
    auto* header = b.Band<TfrxPageHeader>(QStringLiteral("PageHeader1"), 10);
    b.Memo(header, QStringLiteral("Head"), QStringLiteral("页眉"));
    auto* columnHeader = b.Band<TfrxColumnHeader>(QStringLiteral("ColumnHeader1"), 7);
    b.Memo(columnHeader, QStringLiteral("ColHead"), QStringLiteral("栏头"));
    auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
    b.FieldMemo(master, QStringLiteral("N"), d, QStringLiteral("n"));
    auto* footer = b.Band<TfrxPageFooter>(QStringLiteral("PageFooter1"), 10);
    b.Memo(footer, QStringLiteral("Foot"), QStringLiteral("[Page#]"));
    ASSERT_TRUE(b.Prepare());
    ASSERT_EQ(b.PageCount(), 2);

    // (287 - 10 - 10 - 17) / 10 = 25 rows in each column.
    const auto rows = b.Outputs(0, QStringLiteral("MasterData1"));
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_DOUBLE_EQ(rows.at(24).Left, b.Page->LeftMargin);
    EXPECT_DOUBLE_EQ(rows.at(25).Left, b.Page->LeftMargin + 95);
    EXPECT_DOUBLE_EQ(rows.at(25).Top, kTop + 17);
    EXPECT_EQ(rows.at(25).Column, 2);
    const auto columnHeads = b.Outputs(0, QStringLiteral("ColumnHeader1"));
    ASSERT_EQ(columnHeads.size(), 2u);
    EXPECT_DOUBLE_EQ(columnHeads[1].Left, b.Page->LeftMargin + 95);
    EXPECT_DOUBLE_EQ(columnHeads[1].Top, kTop + 10);
    // Page header and footer span the page once.
    EXPECT_EQ(b.Outputs(0, QStringLiteral("PageHeader1")).size(), 1u);
    EXPECT_DOUBLE_EQ(b.Outputs(0, QStringLiteral("PageFooter1")).at(0).Left, b.Page->LeftMargin);
    EXPECT_EQ(b.TextsOf(1, QStringLiteral("N")).front(), QStringLiteral("51"));
    EXPECT_EQ(b.AllTextsOf(QStringLiteral("Foot")), (QStringList{"1", "2"}));
}

namespace {

// Masters of 10 mm, each with five 10 mm detail rows: 60 mm a block, so
// the fifth block reaches past the page's bottom.
struct Blocks {
    ReportBuilder b;
    TfrxDataBand* master = nullptr;
    TfrxDetailData* detail = nullptr;

    Blocks() {
        auto* masters = b.Data(QStringLiteral("m"), {QStringLiteral("id")}, numbers(6));
        std::vector<Row> items;
        for (int id = 1; id <= 6; ++id)
            for (int k = 1; k <= 5; ++k) items.push_back({id, k});
        auto* details = b.Data(QStringLiteral("i"), {QStringLiteral("mid"), QStringLiteral("k")}, items);
        master = b.Master(QStringLiteral("Master"), masters, 10);
        b.FieldMemo(master, QStringLiteral("Id"), masters, QStringLiteral("id"));
        detail = b.Band<TfrxDetailData>(QStringLiteral("Detail"), 10);
        detail->SetDataSet(details);
        detail->Filter = QStringLiteral("<i.\"mid\"> = <m.\"id\">");
        b.Memo(detail, QStringLiteral("K"), QStringLiteral("[<i.\"mid\">]-[<i.\"k\">]"));
    }
};

} // namespace

TEST(KeepTogether, ARowThatWouldBreakGoesToTheNextPageWithItsDetails) {
    Blocks loose;
    ASSERT_TRUE(loose.b.Prepare());
    EXPECT_EQ(loose.b.TextsOf(0, QStringLiteral("Id")).size(), 5u);

    Blocks kept;
    kept.master->KeepTogether = true;
    ASSERT_TRUE(kept.b.Prepare());
    ASSERT_EQ(kept.b.PageCount(), 2);
    EXPECT_EQ(kept.b.TextsOf(0, QStringLiteral("Id")), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(kept.b.TextsOf(0, QStringLiteral("K")).size(), 20u);
    EXPECT_EQ(kept.b.TextsOf(1, QStringLiteral("Id")), (QStringList{"5", "6"}));
    EXPECT_EQ(kept.b.TextsOf(1, QStringLiteral("K")).mid(0, 5),
              (QStringList{"5-1", "5-2", "5-3", "5-4", "5-5"}));
    // The moved block starts at the top and keeps its inner spacing.
    const auto masters = kept.b.Outputs(1, QStringLiteral("Master"));
    const auto details = kept.b.Outputs(1, QStringLiteral("Detail"));
    EXPECT_DOUBLE_EQ(masters.at(0).Top, kTop);
    EXPECT_DOUBLE_EQ(details.at(0).Top, kTop + 10);
    EXPECT_DOUBLE_EQ(details.at(4).Top, kTop + 50);
    EXPECT_DOUBLE_EQ(masters.at(1).Top, kTop + 60);
    EXPECT_DOUBLE_EQ(kept.b.RectsOf(1, QStringLiteral("Id")).at(0).top(), kTop);
}

TEST(KeepTogether, AMovedBlockShowsTheRepeatsItLeftOutOnThePageBefore) {
    Blocks kept;
    kept.master->KeepTogether = true;
    auto* same = kept.b.Memo(kept.detail, QStringLiteral("Same"), QStringLiteral("同"), 100, 20);
    same->SuppressRepeated = true;
    ASSERT_TRUE(kept.b.Prepare());
    ASSERT_EQ(kept.b.PageCount(), 2);
    // Each page shows the repeated value once, at its first detail row.
    for (int page : {0, 1}) {
        const QStringList texts = kept.b.TextsOf(page, QStringLiteral("Same"));
        SCOPED_TRACE(page);
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.front(), QStringLiteral("同"));
        EXPECT_EQ(texts.count(QStringLiteral("同")), 1);
    }
}

TEST(KeepTogether, PageTotalsCountAMovedBlockOnThePageItMovedTo) {
    Blocks kept;
    kept.master->KeepTogether = true;
    auto* footer = kept.b.Band<TfrxPageFooter>(QStringLiteral("PageFooter1"), 10);
    kept.b.Memo(footer, QStringLiteral("PageSum"), QStringLiteral("本页合计 [SUM(<m.\"id\">,Master)]"), 0, 80);
    kept.b.Memo(footer, QStringLiteral("PageCount"), QStringLiteral("[COUNT(Detail)]"), 100, 40);
    ASSERT_TRUE(kept.b.Prepare());
    ASSERT_EQ(kept.b.PageCount(), 2);
    // Block 5 began on the first page and moved with its first details.
    EXPECT_EQ(kept.b.TextsOf(0, QStringLiteral("Id")), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(kept.b.AllTextsOf(QStringLiteral("PageSum")), (QStringList{"本页合计 10", "本页合计 11"}));
    EXPECT_EQ(kept.b.AllTextsOf(QStringLiteral("PageCount")), (QStringList{"20", "10"}));
}

TEST(KeepTogether, ABlockTallerThanAPageBreaksWhereItMust) {
    ReportBuilder b;
    auto* masters = b.Data(QStringLiteral("m"), {QStringLiteral("id")}, numbers(2));
    std::vector<Row> items;
    for (int id = 1; id <= 2; ++id)
        for (int k = 1; k <= 40; ++k) items.push_back({id, k});
    auto* details = b.Data(QStringLiteral("i"), {QStringLiteral("mid"), QStringLiteral("k")}, items);
    auto* master = b.Master(QStringLiteral("Master"), masters, 10);
    master->KeepTogether = true;
    auto* detail = b.Band<TfrxDetailData>(QStringLiteral("Detail"), 10);
    detail->SetDataSet(details);
    detail->Filter = QStringLiteral("<i.\"mid\"> = <m.\"id\">");
    ASSERT_TRUE(b.Prepare());
    // 82 bands of 10 mm need 4 pages: the second block moves once, to the
    // top of page 3 (page 2 holds the rest of the first block), then breaks.
    ASSERT_EQ(b.PageCount(), 4);
    EXPECT_EQ(b.Outputs(1, QStringLiteral("Master")).size(), 0u);
    EXPECT_DOUBLE_EQ(b.Outputs(2, QStringLiteral("Master")).at(0).Top, kTop);
}

TEST(KeepTogether, AGroupStaysOnOnePageWhenItFits) {
    ReportBuilder b;
    std::vector<Row> rows;
    for (int g = 1; g <= 4; ++g)
        for (int k = 1; k <= 7; ++k) rows.push_back({g, k});
    auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("g"), QStringLiteral("k")}, rows);
    auto* group = b.Band<TfrxGroupHeader>(QStringLiteral("GroupHeader1"), 10);
    group->Condition = QStringLiteral("<d.\"g\">");
    b.Memo(group, QStringLiteral("G"), QStringLiteral("组[<d.\"g\">]"));
    auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
    b.FieldMemo(master, QStringLiteral("K"), d, QStringLiteral("k"));
    b.Band<TfrxGroupFooter>(QStringLiteral("GroupFooter1"), 10);
    group->KeepTogether = true;
    ASSERT_TRUE(b.Prepare());
    // Groups take 90 mm: three fit on the first page, the fourth moves whole.
    ASSERT_EQ(b.PageCount(), 2);
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("G")), (QStringList{"组1", "组2", "组3"}));
    EXPECT_EQ(b.BandsOn(1).join(u' '),
              QStringLiteral("GroupHeader1 MasterData1 MasterData1 MasterData1 MasterData1 MasterData1 MasterData1 "
                             "MasterData1 GroupFooter1"));
    EXPECT_DOUBLE_EQ(b.Outputs(1, QStringLiteral("GroupHeader1")).at(0).Top, kTop);
}

namespace {

// Rows of 10 mm under a title that leaves `room` mm above the page bottom
// for the header (10 mm), the rows and the footer (10 mm).
struct HeaderFooter {
    ReportBuilder b;
    TfrxDataBand* master = nullptr;

    HeaderFooter(double titleHeight, int rows) {
        auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, numbers(rows));
        b.Band<TfrxReportTitle>(QStringLiteral("Title"), titleHeight);
        b.Band<TfrxHeader>(QStringLiteral("Header1"), 10);
        master = b.Master(QStringLiteral("MasterData1"), d, 10);
        b.FieldMemo(master, QStringLiteral("N"), d, QStringLiteral("n"));
        b.Band<TfrxFooter>(QStringLiteral("Footer1"), 10);
    }
};

} // namespace

TEST(KeepHeader, AHeaderWithoutRoomForItsFirstRowGoesWithIt) {
    // The header fits at 272..282, the first row would not.
    HeaderFooter loose(262, 3);
    ASSERT_TRUE(loose.b.Prepare());
    EXPECT_EQ(loose.b.BandsOn(0).join(u' '), QStringLiteral("Title Header1"));

    HeaderFooter kept(262, 3);
    kept.master->KeepHeader = true;
    ASSERT_TRUE(kept.b.Prepare());
    EXPECT_EQ(kept.b.BandsOn(0).join(u' '), QStringLiteral("Title"));
    EXPECT_EQ(kept.b.BandsOn(1).join(u' '), QStringLiteral("Header1 MasterData1 MasterData1 MasterData1 Footer1"));
}

TEST(KeepFooter, AFooterWithoutRoomTakesTheLastRowAlong) {
    // Title 217 + header 10 + 5 rows = 277: the footer has no room.
    HeaderFooter loose(217, 5);
    ASSERT_TRUE(loose.b.Prepare());
    EXPECT_EQ(loose.b.BandsOn(1).join(u' '), QStringLiteral("Footer1"));

    HeaderFooter kept(217, 5);
    kept.master->KeepFooter = true;
    ASSERT_TRUE(kept.b.Prepare());
    ASSERT_EQ(kept.b.PageCount(), 2);
    EXPECT_EQ(kept.b.TextsOf(0, QStringLiteral("N")), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(kept.b.BandsOn(1).join(u' '), QStringLiteral("MasterData1 Footer1"));
    EXPECT_EQ(kept.b.TextsOf(1, QStringLiteral("N")), QStringList{"5"});
}

TEST(KeepChild, ABandWhoseChildHasNoRoomGoesWithIt) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        ReportBuilder b;
        auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, numbers(3));
        b.Band<TfrxReportTitle>(QStringLiteral("Title"), 252);
        auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
        b.FieldMemo(master, QStringLiteral("N"), d, QStringLiteral("n"));
        b.Band<TfrxChild>(QStringLiteral("Child1"), 5);
        master->Child = QStringLiteral("Child1");
        master->KeepChild = keep;
        ASSERT_TRUE(b.Prepare());
        // 25 mm are left: the second row fits, its child does not.
        EXPECT_EQ(b.BandsOn(0).join(u' '), keep ? QStringLiteral("Title MasterData1 Child1")
                                                : QStringLiteral("Title MasterData1 Child1 MasterData1"));
        EXPECT_EQ(b.BandsOn(1).join(u' '), keep ? QStringLiteral("MasterData1 Child1 MasterData1 Child1")
                                                : QStringLiteral("Child1 MasterData1 Child1"));
    }
}

TEST(FooterAfterEach, TheFooterFollowsEveryRow) {
    ReportBuilder b;
    auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, numbers(3));
    auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
    master->FooterAfterEach = true;
    auto* footer = b.Band<TfrxFooter>(QStringLiteral("Footer1"), 5);
    b.Memo(footer, QStringLiteral("Sum"), QStringLiteral("[SUM(<d.\"n\">)]"));
    ASSERT_TRUE(b.Prepare());
    EXPECT_EQ(b.BandsOn(0).join(u' '),
              QStringLiteral("MasterData1 Footer1 MasterData1 Footer1 MasterData1 Footer1"));
    // Each footer totals the rows since the one before.
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Sum")), (QStringList{"1", "2", "3"}));
}

TEST(ResetPageNumbers, AGroupStartingItsPageCountsPagesFromOne) {
    ReportBuilder b;
    std::vector<Row> rows;
    for (int k = 1; k <= 40; ++k) rows.push_back({QStringLiteral("甲"), k});
    for (int k = 1; k <= 3; ++k) rows.push_back({QStringLiteral("乙"), k});
    auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("g"), QStringLiteral("k")}, rows);
    auto* group = b.Band<TfrxGroupHeader>(QStringLiteral("GroupHeader1"), 10);
    group->Condition = QStringLiteral("<d.\"g\">");
    group->StartNewPage = true;
    group->ResetPageNumbers = true;
    b.Master(QStringLiteral("MasterData1"), d, 10);
    auto* footer = b.Band<TfrxPageFooter>(QStringLiteral("PageFooter1"), 10);
    b.Memo(footer, QStringLiteral("No"), QStringLiteral("[Page#]/[Page]"));
    ASSERT_TRUE(b.Prepare());
    EXPECT_EQ(b.AllTextsOf(QStringLiteral("No")), (QStringList{"1/1", "2/2", "1/3"}));
    group->ResetPageNumbers = false;
    ASSERT_TRUE(b.Prepare());
    EXPECT_EQ(b.AllTextsOf(QStringLiteral("No")), (QStringList{"1/1", "2/2", "3/3"}));
}

TEST(ChildBands, AnInvisibleBandPrintsItsChildOnlyWhenAskedTo) {
    for (bool printChild : {false, true}) {
        SCOPED_TRACE(printChild);
        ReportBuilder b;
        auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, numbers(2));
        auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
        master->SetVisible(false);
        master->Child = QStringLiteral("Child1");
        master->PrintChildIfInvisible = printChild;
        auto* child = b.Band<TfrxChild>(QStringLiteral("Child1"), 5);
        b.Memo(child, QStringLiteral("C"), QStringLiteral("子[<d.\"n\">]"));
        b.Report.EngineOptions.PrintIfEmpty = true;
        ASSERT_TRUE(b.Prepare());
        EXPECT_EQ(b.TextsOf(0, QStringLiteral("C")), printChild ? (QStringList{"子1", "子2"}) : QStringList{});
    }
}

TEST(Overlay, PrintsOnEveryPageUnderOrOverTheRestWithoutTakingRoom) {
    for (bool onTop : {false, true}) {
        SCOPED_TRACE(onTop);
        ReportBuilder b;
        auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, numbers(30));
        auto* overlay = b.Band<TfrxOverlay>(QStringLiteral("Overlay1"), 50);
        overlay->PrintOnTop = onTop;
        auto* mark = b.Memo(overlay, QStringLiteral("Mark"), QStringLiteral("样张 [Page#]"), 0, 100);
        mark->SetTop(100);
        auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
        b.FieldMemo(master, QStringLiteral("N"), d, QStringLiteral("n"));
        ASSERT_TRUE(b.Prepare());
        ASSERT_EQ(b.PageCount(), 2);
        EXPECT_EQ(b.AllTextsOf(QStringLiteral("Mark")), (QStringList{"样张 1", "样张 2"}));
        EXPECT_DOUBLE_EQ(b.RectsOf(0, QStringLiteral("Mark")).at(0).top(), kTop + 100);
        // The rows start at the top as if the overlay were not there.
        EXPECT_DOUBLE_EQ(b.Outputs(0, QStringLiteral("MasterData1")).at(0).Top, kTop);
        EXPECT_EQ(b.Outputs(0, QStringLiteral("MasterData1")).size(), 27u);
        const auto& objects = b.Pages().Page(0).Objects;
        EXPECT_EQ((onTop ? objects.back() : objects.front()).Name, QStringLiteral("Mark"));
    }
    (void)kBottom;
}

namespace {

// A title of `titleHeight` mm, then one stretched row whose memo holds
// `lines` lines, and a frame object below the memo.
struct Tall {
    ReportBuilder b;
    TfrxDataBand* master = nullptr;

    Tall(double titleHeight, int lines) {
        auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, {{1}});
        b.Band<TfrxReportTitle>(QStringLiteral("Title"), titleHeight);
        master = b.Master(QStringLiteral("MasterData1"), d, 10);
        master->Stretched = true;
        auto* text = b.Memo(master, QStringLiteral("Text"), jx::test::NumberedLines(lines, QStringLiteral("\n")), 0, 80);
        text->SetHeight(6);
        text->StretchMode = frx::smActualHeight;
        b.Memo(master, QStringLiteral("After"), QStringLiteral("完"), 0, 80)->SetBounds(0, 7, 80, 3);
    }

    QStringList linesOn(int page) {
        QStringList all;
        for (const QString& t : b.TextsOf(page, QStringLiteral("Text"))) all += t.split(u'\n', Qt::SkipEmptyParts);
        return all;
    }
};

} // namespace

TEST(AllowSplit, ABandThatDoesNotFitPrintsWhatFitsAndGoesOnOnTheNextPage) {
    Tall whole(230, 15);
    ASSERT_TRUE(whole.b.Prepare());
    EXPECT_EQ(whole.b.BandsOn(0).join(u' '), QStringLiteral("Title"));
    EXPECT_EQ(whole.linesOn(1).size(), 15);

    Tall split(230, 15);
    split.master->AllowSplit = true;
    ASSERT_TRUE(split.b.Prepare());
    ASSERT_EQ(split.b.PageCount(), 2);
    const QStringList first = split.linesOn(0);
    const QStringList second = split.linesOn(1);
    EXPECT_GE(first.size(), 5);
    EXPECT_LT(first.size(), 15);
    EXPECT_EQ(first + second, jx::test::NumberedLines(15, QStringLiteral("\n")).split(u'\n'));
    // The first piece fills the page to its bottom; the rest starts at the
    // top of the next one, the object below the memo after it.
    const auto pieces0 = split.b.Outputs(0, QStringLiteral("MasterData1"));
    ASSERT_EQ(pieces0.size(), 1u);
    EXPECT_NEAR(pieces0[0].Top + pieces0[0].Height, kBottom, 1e-6);
    EXPECT_LE(split.b.RectsOf(0, QStringLiteral("Text")).at(0).bottom(), kBottom + 1e-6);
    EXPECT_DOUBLE_EQ(split.b.Outputs(1, QStringLiteral("MasterData1")).at(0).Top, kTop);
    EXPECT_EQ(split.b.TextsOf(1, QStringLiteral("After")), QStringList{QStringLiteral("完")});
    EXPECT_GT(split.b.RectsOf(1, QStringLiteral("After")).at(0).top(),
              split.b.RectsOf(1, QStringLiteral("Text")).at(0).bottom() - 1e-6);
}

TEST(AllowSplit, ABandLongerThanAPageRunsOverAsManyPagesAsItNeeds) {
    Tall split(20, 150);
    split.master->AllowSplit = true;
    ASSERT_TRUE(split.b.Prepare());
    ASSERT_GE(split.b.PageCount(), 3);
    QStringList all;
    for (int page = 0; page < split.b.PageCount(); ++page) {
        all += split.linesOn(page);
        for (const QRectF& r : split.b.RectsOf(page, QStringLiteral("Text"))) EXPECT_LE(r.bottom(), kBottom + 1e-6);
    }
    EXPECT_EQ(all, jx::test::NumberedLines(150, QStringLiteral("\n")).split(u'\n'));
}
