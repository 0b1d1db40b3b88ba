// Blank rows of data bands: by record count, by free space, at group breaks,
// with the footer reserve, and the cases where a free-space fill could not
// end by itself.
#include "tests/report/prepare/PrepareFixture.h"

#include "report/engine/TfrxShapeView.h"
#include "report/engine/script/ScriptEngine.h"

using jx::test::ReportBuilder;
using jx::test::Row;

namespace {

QStringList names(int count) {
    QStringList values;
    for (int i = 1; i <= count; ++i) values << QStringLiteral("r%1").arg(i);
    return values;
}

QStringList numbers(int from, int to) {
    QStringList values;
    for (int i = from; i <= to; ++i) values << QString::number(i);
    return values;
}

// Header1 (8 mm), MasterData1 (10 mm) with a data-field memo, an expression
// memo and a frame, Footer1 (6 mm) counting the band's outputs.
struct Listing {
    ReportBuilder b;
    TfrxDBDataset* d = nullptr;
    TfrxDataBand* master = nullptr;
    TfrxFooter* footer = nullptr;

    Listing(int records, frx::TfrxAppendBlankCells mode, int rowCount = 0, bool header = true) {
        d = b.Data(QStringLiteral("d"), {QStringLiteral("name")}, jx::test::RowsOf(names(records)));
        if (header) b.Band<TfrxHeader>(QStringLiteral("Header1"), 8);
        master = b.Master(QStringLiteral("MasterData1"), d, 10);
        master->AppendBlankCells = mode;
        master->SetRowCount(rowCount);
        b.FieldMemo(master, QStringLiteral("Name"), d, QStringLiteral("name"));
        TfrxMemoView* no = b.Memo(master, QStringLiteral("No"), QStringLiteral("[Line#]"), 40, 20);
        no->Frame.Typ = frx::ftLeft | frx::ftRight | frx::ftTop | frx::ftBottom;
        footer = b.Band<TfrxFooter>(QStringLiteral("Footer1"), 6);
        b.Memo(footer, QStringLiteral("Count"), QStringLiteral("[COUNT(MasterData1)]"));
    }

    int blankOutputs(int page) {
        int blank = 0;
        for (const auto& o : b.Outputs(page, QStringLiteral("MasterData1"))) blank += o.Blank ? 1 : 0;
        return blank;
    }
};

struct CountCase {
    int records;
    int rowCount;
    int rows;        // outputs of the data band
    bool withFooter; // header and footer printed
};

class ByRecordCount : public ::testing::TestWithParam<CountCase> {};

} // namespace

TEST_P(ByRecordCount, RowsReachRowCountWithEmptyDataFields) {
    const CountCase c = GetParam();
    Listing l(c.records, frx::abcByRecordCount, c.rowCount);
    ASSERT_TRUE(l.b.Prepare());
    ASSERT_EQ(l.b.PageCount(), 1);
    EXPECT_EQ(l.b.Outputs(0, QStringLiteral("MasterData1")).size(), std::size_t(c.rows));
    // Records first, then rows whose data field is empty; expressions still
    // show their values, and every row is a record to the band's totals.
    const int shown = qMin(c.records, c.rows);
    QStringList expectedNames = names(shown);
    for (int i = shown; i < c.rows; ++i) expectedNames << QString();
    EXPECT_EQ(l.b.TextsOf(0, QStringLiteral("Name")), expectedNames);
    EXPECT_EQ(l.b.TextsOf(0, QStringLiteral("No")), numbers(1, c.rows));
    EXPECT_EQ(l.b.Outputs(0, QStringLiteral("Header1")).size(), c.withFooter ? 1u : 0u);
    EXPECT_EQ(l.b.TextsOf(0, QStringLiteral("Count")),
              c.withFooter ? QStringList{QString::number(c.rows)} : QStringList());
    EXPECT_EQ(l.blankOutputs(0), 0); // no free-space rows
}

INSTANTIATE_TEST_SUITE_P(Cases, ByRecordCount,
                         ::testing::Values(CountCase{3, 10, 10, true},   // 3 records, 7 blank rows
                                           CountCase{10, 10, 10, true},  // exactly RowCount: nothing added
                                           CountCase{12, 10, 10, true},  // the loop ends at RowCount
                                           CountCase{3, 0, 3, true},     // RowCount 0: no blank rows
                                           CountCase{0, 5, 5, true}),    // empty data: header, 5 rows, footer
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                             return "records" + std::to_string(info.param.records) + "_rowCount" +
                                    std::to_string(info.param.rowCount);
                         });

TEST(BlankRows, ByFreeSpaceFillsThePageDownToTheFooterReserve) {
    Listing l(3, frx::abcByFreeSpace);
    auto* pageFooter = l.b.Band<TfrxPageFooter>(QStringLiteral("PageFooter1"), 10);
    ASSERT_TRUE(l.b.Prepare());
    ASSERT_EQ(l.b.PageCount(), 1);
    // Rows end at 48; the page ends at 287 - 10 (page footer); 6 stay for
    // the footer: blank rows at 48, 58 ... 258.
    const auto rows = l.b.Outputs(0, QStringLiteral("MasterData1"));
    ASSERT_EQ(rows.size(), 3u + 22u);
    EXPECT_EQ(l.blankOutputs(0), 22);
    EXPECT_DOUBLE_EQ(rows.back().Top, 258);
    EXPECT_DOUBLE_EQ(l.b.Outputs(0, QStringLiteral("Footer1")).front().Top, 268);
    EXPECT_DOUBLE_EQ(l.b.Outputs(0, pageFooter->Name()).front().Top, 277);
    // Every memo of a free-space row is empty, but frames still print; the
    // rows are no records: the band's count stays at 3.
    EXPECT_EQ(l.b.TextsOf(0, QStringLiteral("Name")), names(3) + QStringList(22, QString()));
    EXPECT_EQ(l.b.TextsOf(0, QStringLiteral("No")), numbers(1, 3) + QStringList(22, QString()));
    EXPECT_EQ(l.b.TextsOf(0, QStringLiteral("Count")), QStringList{QStringLiteral("3")});
}

TEST(BlankRows, TheFooterReserveCountsEveryFooterVisibleOrNot) {
    Listing l(3, frx::abcByFreeSpace);
    auto* hidden = l.b.Band<TfrxFooter>(QStringLiteral("HiddenFooter"), 20);
    hidden->SetVisible(false);
    EXPECT_DOUBLE_EQ(l.b.Page->GetFooterHeight(), 26);
    ASSERT_TRUE(l.b.Prepare());
    // 287 - 26 = 261: blank rows at 48 ... 248.
    EXPECT_EQ(l.blankOutputs(0), 21);
}

TEST(BlankRows, AnEmptyDataSetByFreeSpaceGetsRowsButNoHeaderOrFooter) {
    Listing l(0, frx::abcByFreeSpace);
    ASSERT_TRUE(l.b.Prepare());
    // From the top margin while 287 - y - 6 >= 10: y = 10 ... 270.
    EXPECT_EQ(l.blankOutputs(0), 27);
    EXPECT_TRUE(l.b.Outputs(0, QStringLiteral("Header1")).empty());
    EXPECT_TRUE(l.b.Outputs(0, QStringLiteral("Footer1")).empty());
}

TEST(BlankRows, APageWithoutRoomForAnotherRowGetsNone) {
    Listing l(27, frx::abcByFreeSpace, 0, /*header=*/false);
    ASSERT_TRUE(l.b.Prepare());
    ASSERT_EQ(l.b.PageCount(), 1);
    EXPECT_EQ(l.blankOutputs(0), 0);
    EXPECT_DOUBLE_EQ(l.b.Outputs(0, QStringLiteral("Footer1")).front().Top, 280);
}

TEST(BlankRows, FreeSpaceFillsThatCouldNotEndAppendNothing) {
    struct Case {
        const char* what;
        std::function<void(Listing&)> set;
        int pages;
    };
    const Case cases[] = {
        {"endless page", [](Listing& l) { l.b.Page->EndlessHeight = true; }, 1},
        {"zero height", [](Listing& l) { l.master->SetHeight(0); }, 1},
        {"invisible band", [](Listing& l) { l.master->SetVisible(false); }, 1},
        {"band starting new pages", [](Listing& l) { l.master->StartNewPage = true; }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Listing l(3, frx::abcByFreeSpace);
        c.set(l);
        ASSERT_TRUE(l.b.Prepare());
        EXPECT_EQ(l.b.PageCount(), c.pages);
        for (int p = 0; p < l.b.PageCount(); ++p) EXPECT_EQ(l.blankOutputs(p), 0);
        EXPECT_TRUE(l.master->BlankCells); // the fill was due, and it ended
    }
}

TEST(BlankRows, ADoublePassReportAppendsOnlyInItsSecondPass) {
    Listing l(3, frx::abcByRecordCount, 10);
    l.b.Report.EngineOptions.DoublePass = true;
    l.master->OnBeforePrint = QStringLiteral("MasterData1OnBeforePrint");
    l.b.Report.ScriptText = QStringLiteral(
        "var first, second: Integer;\n"
        "procedure MasterData1OnBeforePrint(Sender: TfrxComponent);\n"
        "begin\n"
        "  if Engine.FinalPass then second := second + 1 else first := first + 1;\n"
        "end;\n"
        "begin\n"
        "end.");
    ASSERT_TRUE(l.b.Prepare());
    EXPECT_EQ(l.b.Report.Script().globalValue(QStringLiteral("first")).toInt(), 3);
    EXPECT_EQ(l.b.Report.Script().globalValue(QStringLiteral("second")).toInt(), 10);
    EXPECT_EQ(l.b.Outputs(0, QStringLiteral("MasterData1")).size(), 10u);
}

namespace {

// Three groups (2, 1 and 3 records) whose header starts a new page.
struct GroupedListing {
    ReportBuilder b;
    TfrxDBDataset* d = nullptr;
    TfrxGroupHeader* group = nullptr;
    TfrxDataBand* master = nullptr;

    explicit GroupedListing(frx::TfrxAppendBlankCells mode, bool startNewPage = true, int rowCount = 0) {
        d = b.Data(QStringLiteral("d"), {QStringLiteral("g"), QStringLiteral("name")},
                   {{QStringLiteral("A"), QStringLiteral("a1")}, {QStringLiteral("A"), QStringLiteral("a2")},
                    {QStringLiteral("B"), QStringLiteral("b1")}, {QStringLiteral("C"), QStringLiteral("c1")},
                    {QStringLiteral("C"), QStringLiteral("c2")}, {QStringLiteral("C"), QStringLiteral("c3")}});
        group = b.Band<TfrxGroupHeader>(QStringLiteral("GroupHeader1"), 8);
        group->Condition = QStringLiteral("<d.\"g\">");
        group->StartNewPage = startNewPage;
        master = b.Master(QStringLiteral("MasterData1"), d, 10);
        master->AppendBlankCells = mode;
        master->SetRowCount(rowCount);
        b.FieldMemo(master, QStringLiteral("Name"), d, QStringLiteral("name"));
        auto* footer = b.Band<TfrxGroupFooter>(QStringLiteral("GroupFooter1"), 6);
        b.Memo(footer, QStringLiteral("Group"), QStringLiteral("[<d.\"g\">]"));
    }

    std::pair<int, int> rowsOn(int page) {
        int records = 0, blank = 0;
        for (const auto& o : b.Outputs(page, QStringLiteral("MasterData1"))) (o.Blank ? blank : records)++;
        return {records, blank};
    }
};

} // namespace

TEST(BlankRows, AGroupThatStartsANewPageFillsTheRestOfThePageBeforeItsFooter) {
    GroupedListing g(frx::abcByFreeSpace);
    ASSERT_TRUE(g.b.Prepare());
    ASSERT_EQ(g.b.PageCount(), 3);
    // Page 1: rows end at 38, blank rows while y <= 287 - 6 - 10.
    EXPECT_EQ(g.rowsOn(0), std::make_pair(2, 24));
    EXPECT_EQ(g.rowsOn(1), std::make_pair(1, 25));
    EXPECT_EQ(g.rowsOn(2), std::make_pair(3, 23)); // the end-of-data fill
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(g.b.BandsOn(p).first(), QStringLiteral("GroupHeader1"));
        EXPECT_EQ(g.b.BandsOn(p).last(), QStringLiteral("GroupFooter1"));
        EXPECT_DOUBLE_EQ(g.b.Outputs(p, QStringLiteral("GroupFooter1")).front().Top, 278);
    }
    // The footers speak for the group that ended.
    EXPECT_EQ(g.b.AllTextsOf(QStringLiteral("Group")),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

TEST(BlankRows, GroupBreaksWithoutANewPageOrByRecordCountGetNoRows) {
    {
        GroupedListing g(frx::abcByFreeSpace, /*startNewPage=*/false);
        ASSERT_TRUE(g.b.Prepare());
        ASSERT_EQ(g.b.PageCount(), 1);
        // Only the end-of-data fill, after the last group's rows.
        const auto rows = g.b.Outputs(0, QStringLiteral("MasterData1"));
        ASSERT_EQ(rows.size(), 6u + 17u); // from 106 while y <= 271
        for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].Blank, i >= 6) << i;
    }
    // By record count: nothing at the breaks, but the passing count test
    // stops the band stretching from the first break on.
    GroupedListing g(frx::abcByRecordCount, /*startNewPage=*/true, 20);
    g.master->Stretched = true;
    TfrxMemoView* name = g.b.Memo(g.master, QStringLiteral("Tall"), QStringLiteral("一\r\n二\r\n三\r\n四"), 50);
    name->StretchMode = frx::smActualHeight;
    ASSERT_TRUE(g.b.Prepare());
    ASSERT_EQ(g.b.PageCount(), 3);
    EXPECT_EQ(g.rowsOn(0), std::make_pair(2, 0));
    EXPECT_EQ(g.rowsOn(1), std::make_pair(1, 0));
    for (const auto& row : g.b.Outputs(0, QStringLiteral("MasterData1"))) EXPECT_GT(row.Height, 10);
    for (const auto& row : g.b.Outputs(1, QStringLiteral("MasterData1"))) EXPECT_DOUBLE_EQ(row.Height, 10);
    // The last group: 3 records and 14 counter rows make RowCount 20 through the band.
    const auto last = g.b.TextsOf(2, QStringLiteral("Name"));
    EXPECT_EQ(last, (QStringList{QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3")} + QStringList(14, QString())));
    EXPECT_TRUE(g.master->Stretched); // as designed again once the preparation is over
}

TEST(BlankRows, EveryPreparationAndEveryRunOfADetailBandStartsWithoutBlankCells) {
    Listing l(3, frx::abcByRecordCount, 5);
    ASSERT_TRUE(l.b.Prepare());
    EXPECT_TRUE(l.master->BlankCells);
    ASSERT_TRUE(l.b.Prepare());
    EXPECT_EQ(l.b.TextsOf(0, QStringLiteral("Name")), names(3) + QStringList(2, QString()));
    EXPECT_EQ(l.master->DataSet(), l.d); // the counter stood in only while the report was prepared

    // A detail band fills under every master record; its blank rows are
    // no records, so its filter does not pick among them.
    ReportBuilder b;
    auto* orders = b.Data(QStringLiteral("orders"), {QStringLiteral("id")}, {{1}, {2}});
    auto* items = b.Data(QStringLiteral("items"), {QStringLiteral("oid"), QStringLiteral("item")},
                         {{1, QStringLiteral("纸")}, {2, QStringLiteral("笔")}, {1, QStringLiteral("墨")}});
    b.Master(QStringLiteral("Orders"), orders, 8);
    auto* detail = b.Band<TfrxDetailData>(QStringLiteral("Items"), 6);
    detail->SetDataSet(items);
    detail->Filter = QStringLiteral("<items.\"oid\"> = <orders.\"id\">");
    detail->AppendBlankCells = frx::abcByRecordCount;
    detail->SetRowCount(3);
    b.FieldMemo(detail, QStringLiteral("Item"), items, QStringLiteral("item"));
    ASSERT_TRUE(b.Prepare());
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Item")),
              (QStringList{QStringLiteral("纸"), QStringLiteral("墨"), QString(), QStringLiteral("笔"), QString(), QString()}));
}

TEST(BlankRows, ABandWithoutADataSetGetsNoRowsBlankOrNot) {
    for (auto mode : {frx::abcByRecordCount, frx::abcByFreeSpace}) {
        Listing l(3, mode, 5);
        l.master->SetDataSet(nullptr);
        ASSERT_TRUE(l.b.Prepare());
        EXPECT_TRUE(l.b.Outputs(0, QStringLiteral("MasterData1")).empty());
        EXPECT_FALSE(l.master->BlankCells);
    }
}
