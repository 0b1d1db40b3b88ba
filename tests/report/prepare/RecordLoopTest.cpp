// The record loop and the page: rows in order and place, page breaks on the
// free space, page-level bands, headers and footers, filter and RowCount.
#include "tests/report/prepare/PrepareFixture.h"

#include "report/engine/prepare/TfrxEngine.h"

using jx::test::ReportBuilder;
using jx::test::Row;

namespace {

QStringList numbered(int from, int to) {
    QStringList values;
    for (int i = from; i <= to; ++i) values << QStringLiteral("行%1").arg(i);
    return values;
}

QStringList repeated(const QString& name, int times) {
    QStringList names;
    for (int i = 0; i < times; ++i) names << name;
    return names;
}

} // namespace

TEST(RecordLoop, RowsFlowDownThePageAndBreakWhereTheyNoLongerFit) {
    ReportBuilder b;
    auto* items = b.Data(QStringLiteral("items"), {QStringLiteral("name")}, jx::test::RowsOf(numbered(1, 40)));
    auto* header = b.Band<TfrxPageHeader>(QStringLiteral("PageHeader1"), 10);
    b.Memo(header, QStringLiteral("PageNo"), QStringLiteral("第[Page#]页"));
    auto* master = b.Master(QStringLiteral("MasterData1"), items, 10);
    b.FieldMemo(master, QStringLiteral("Name"), items, QStringLiteral("name"));
    b.Band<TfrxPageFooter>(QStringLiteral("PageFooter1"), 10);

    ASSERT_TRUE(b.Prepare());

    // 287 mm of paper above the bottom margin, 10 of it for the page footer:
    // rows at 20, 30 ... 260 fit, the one at 270 would end below 277.
    ASSERT_EQ(b.PageCount(), 2);
    EXPECT_EQ(b.BandsOn(0), QStringList{QStringLiteral("PageHeader1")} + repeated(QStringLiteral("MasterData1"), 25) +
                                QStringList{QStringLiteral("PageFooter1")});
    const auto rows = b.Outputs(0, QStringLiteral("MasterData1"));
    EXPECT_DOUBLE_EQ(rows.front().Top, 20);
    EXPECT_DOUBLE_EQ(rows.back().Top, 260);
    EXPECT_DOUBLE_EQ(b.Outputs(0, QStringLiteral("PageFooter1")).front().Top, 277);
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Name")), numbered(1, 25));
    EXPECT_EQ(b.TextsOf(1, QStringLiteral("Name")), numbered(26, 40));
    EXPECT_EQ(b.AllTextsOf(QStringLiteral("PageNo")), (QStringList{QStringLiteral("第1页"), QStringLiteral("第2页")}));
    // Objects sit on the paper: the page's left margin plus their place in the band.
    const jx::engine::PreparedObject& first = b.Pages().Page(0).Objects.at(1);
    EXPECT_EQ(first.Rect, QRectF(10, 20, 40, 10));
}

TEST(RecordLoop, PageLevelBandsHeadersAndFootersKeepTheirOrderAndPlaces) {
    ReportBuilder b;
    auto* items = b.Data(QStringLiteral("items"), {QStringLiteral("name")}, jx::test::RowsOf(numbered(1, 30)));
    b.Band<TfrxReportTitle>(QStringLiteral("Title"), 30);
    auto* pageHeader = b.Band<TfrxPageHeader>(QStringLiteral("PageHeader1"), 10);
    pageHeader->PrintOnFirstPage = false;
    b.Band<TfrxColumnHeader>(QStringLiteral("ColumnHeader1"), 5);
    b.Band<TfrxHeader>(QStringLiteral("Header1"), 8);
    auto* master = b.Master(QStringLiteral("MasterData1"), items, 10);
    b.FieldMemo(master, QStringLiteral("Name"), items, QStringLiteral("name"));
    b.Band<TfrxFooter>(QStringLiteral("Footer1"), 6);
    b.Band<TfrxReportSummary>(QStringLiteral("Summary"), 12);
    b.Band<TfrxColumnFooter>(QStringLiteral("ColumnFooter1"), 4);
    auto* pageFooter = b.Band<TfrxPageFooter>(QStringLiteral("PageFooter1"), 10);
    pageFooter->PrintOnLastPage = false;

    ASSERT_TRUE(b.Prepare());
    ASSERT_EQ(b.PageCount(), 2);
    // Page 1: title, column header, header, rows while they fit above the
    // column and page footers (287 - 10 - 4 = 273): 53 + 10k + 10 <= 273.
    EXPECT_EQ(b.BandsOn(0), QStringList({QStringLiteral("Title"), QStringLiteral("ColumnHeader1"), QStringLiteral("Header1")}) +
                                repeated(QStringLiteral("MasterData1"), 22) +
                                QStringList({QStringLiteral("ColumnFooter1"), QStringLiteral("PageFooter1")}));
    EXPECT_DOUBLE_EQ(b.Outputs(0, QStringLiteral("MasterData1")).front().Top, 10 + 30 + 5 + 8);
    EXPECT_DOUBLE_EQ(b.Outputs(0, QStringLiteral("ColumnFooter1")).front().Top, 287 - 10 - 4);
    // Page 2: the page header now, the rest of the rows, the footer and the
    // summary; no page footer on the last page.
    EXPECT_EQ(b.BandsOn(1), QStringList({QStringLiteral("PageHeader1"), QStringLiteral("ColumnHeader1")}) +
                                repeated(QStringLiteral("MasterData1"), 8) +
                                QStringList({QStringLiteral("Footer1"), QStringLiteral("Summary"),
                                             QStringLiteral("ColumnFooter1")}));
}

TEST(RecordLoop, FilterRowCountAndLineNumbers) {
    ReportBuilder b;
    std::vector<Row> rows;
    for (int i = 1; i <= 12; ++i) rows.push_back({QStringLiteral("r%1").arg(i), i});
    auto* items = b.Data(QStringLiteral("items"), {QStringLiteral("name"), QStringLiteral("n")}, rows);
    auto* master = b.Master(QStringLiteral("MasterData1"), items, 8);
    master->Filter = QStringLiteral("<items.\"n\"> mod 2 = 0");
    master->SetRowCount(4);
    b.Memo(master, QStringLiteral("Line"), QStringLiteral("[Line#]/[Line]:[<items.\"name\">]"));

    ASSERT_TRUE(b.Prepare());
    // Filtered rows do not count; the loop ends after RowCount rows.
    EXPECT_EQ(b.AllTextsOf(QStringLiteral("Line")),
              (QStringList{QStringLiteral("1/1:r2"), QStringLiteral("2/2:r4"), QStringLiteral("3/3:r6"),
                           QStringLiteral("4/4:r8")}));
}

TEST(RecordLoop, ABandTallerThanAPageGoesOnAPageOfItsOwn) {
    ReportBuilder b;
    auto* items = b.Data(QStringLiteral("items"), {QStringLiteral("name")}, jx::test::RowsOf({QStringLiteral("a"), QStringLiteral("b")}));
    b.Master(QStringLiteral("MasterData1"), items, 300);
    ASSERT_TRUE(b.Prepare());
    ASSERT_EQ(b.PageCount(), 2);
    EXPECT_EQ(b.BandsOn(0), QStringList{QStringLiteral("MasterData1")});
    EXPECT_EQ(b.BandsOn(1), QStringList{QStringLiteral("MasterData1")});
}

TEST(RecordLoop, StartNewPageAndEmptyData) {
    ReportBuilder b;
    auto* items = b.Data(QStringLiteral("items"), {QStringLiteral("name")}, jx::test::RowsOf(numbered(1, 3)));
    auto* empty = b.Data(QStringLiteral("none"), {QStringLiteral("name")}, {});
    b.Band<TfrxHeader>(QStringLiteral("EmptyHeader"), 8);
    b.Master(QStringLiteral("EmptyData"), empty, 10);
    b.Band<TfrxFooter>(QStringLiteral("EmptyFooter"), 8);
    auto* master = b.Master(QStringLiteral("MasterData1"), items, 10);
    master->StartNewPage = true;

    ASSERT_TRUE(b.Prepare());
    // No row of the empty data set, so neither its header nor its footer;
    // every row after the first starts a page of its own.
    ASSERT_EQ(b.PageCount(), 3);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(b.BandsOn(p), QStringList{QStringLiteral("MasterData1")}) << p;
}

TEST(RecordLoop, EmptyReportsFollowPrintIfEmptyAndMaxPagesStops) {
    {
        ReportBuilder b;
        auto* empty = b.Data(QStringLiteral("none"), {QStringLiteral("name")}, {});
        b.Band<TfrxReportTitle>(QStringLiteral("Title"), 10);
        b.Master(QStringLiteral("MasterData1"), empty, 10);
        EXPECT_TRUE(b.Prepare());
        EXPECT_EQ(b.PageCount(), 1);
        b.Report.EngineOptions.PrintIfEmpty = false;
        EXPECT_FALSE(b.Prepare());
        EXPECT_EQ(b.PageCount(), 0);
    }
    ReportBuilder b;
    auto* items = b.Data(QStringLiteral("items"), {QStringLiteral("name")}, jx::test::RowsOf(numbered(1, 100)));
    b.Master(QStringLiteral("MasterData1"), items, 100);
    b.Report.EngineOptions.MaxPages = 3;
    ASSERT_TRUE(b.Prepare());
    EXPECT_EQ(b.PageCount(), 3);
    EXPECT_TRUE(b.Report.Engine().Terminated);
}

TEST(RecordLoop, EndlessHeightPagesGrowWithTheirContent) {
    ReportBuilder b;
    auto* items = b.Data(QStringLiteral("items"), {QStringLiteral("name")}, jx::test::RowsOf(numbered(1, 50)));
    b.Page->EndlessHeight = true;
    b.Master(QStringLiteral("MasterData1"), items, 10);
    b.Band<TfrxPageFooter>(QStringLiteral("PageFooter1"), 10);
    ASSERT_TRUE(b.Prepare());
    ASSERT_EQ(b.PageCount(), 1);
    EXPECT_DOUBLE_EQ(b.Outputs(0, QStringLiteral("PageFooter1")).front().Top, 10 + 500);
    EXPECT_DOUBLE_EQ(b.Pages().Page(0).Height, 10 + 500 + 10 + 10);
}
