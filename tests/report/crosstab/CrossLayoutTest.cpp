// Cross tables made in code: levels with their group totals, cell
// functions, parts switched off, and tables wider than a page going on
// over pages in either order.
#include "report/engine/crosstab/CrossDesignDrawing.h"
#include "report/engine/crosstab/TfrxCrossView.h"
#include "report/engine/designer/WorkspacePainter.h"
#include "tests/report/crosstab/CrossFixture.h"
#include "tests/report/prepare/PrepareFixture.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace jx::test {
namespace {

const QString kCross = QStringLiteral("Cross1");

TEST(CrossLevels, GroupTotalsFollowEachGroupAndHeadersSpanTheirRows) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 40);
    TfrxCrossView* cross = AddCross(title, kCross);
    cross->SetRowLevels(2);
    cross->ClearBeforePrint = false;
    const QString east = QStringLiteral("华东"), north = QStringLiteral("华北");
    cross->AddValue(QVariantList{east, QStringLiteral("上海")}, QVariantList{QStringLiteral("甲")}, {10});
    cross->AddValue(QVariantList{east, QStringLiteral("南京")}, QVariantList{QStringLiteral("甲")}, {5});
    cross->AddValue(QVariantList{east, QStringLiteral("南京")}, QVariantList{QStringLiteral("乙")}, {7});
    cross->AddValue(QVariantList{north, QStringLiteral("北京")}, QVariantList{QStringLiteral("乙")}, {20});
    ASSERT_TRUE(b.Prepare());
    ASSERT_EQ(b.PageCount(), 1);
    const Cells cells = CellsOf(b.Pages().Page(0), kCross);

    // Rows in order: 华北 (北京, 小计), 华东 (南京, 上海, 小计), 总计.
    const auto* beijing = CellWithText(cells, QStringLiteral("北京"));
    const auto* nanjing = CellWithText(cells, QStringLiteral("南京"));
    const auto* shanghai = CellWithText(cells, QStringLiteral("上海"));
    ASSERT_TRUE(beijing && nanjing && shanghai);
    EXPECT_LT(beijing->Rect.top(), nanjing->Rect.top());
    EXPECT_LT(nanjing->Rect.top(), shanghai->Rect.top());
    std::vector<const engine::PreparedObject*> subtotals;
    for (const auto* c : cells)
        if (c->Text == QStringLiteral("小计")) subtotals.push_back(c);
    ASSERT_EQ(subtotals.size(), 2u);
    EXPECT_GT(subtotals[0]->Rect.top(), beijing->Rect.top());
    EXPECT_LT(subtotals[0]->Rect.top(), nanjing->Rect.top());
    EXPECT_GT(subtotals[1]->Rect.top(), shanghai->Rect.top());
    // A group's header spans its rows and its total.
    const auto* eastHeader = CellWithText(cells, east);
    ASSERT_NE(eastHeader, nullptr);
    EXPECT_NEAR(eastHeader->Rect.top(), nanjing->Rect.top(), 1e-6);
    EXPECT_NEAR(eastHeader->Rect.bottom(), subtotals[1]->Rect.bottom(), 1e-6);
    // The group total sums the group; the grand total everything.
    const auto* column = CellWithText(cells, QStringLiteral("甲"));
    const auto* columnB = CellWithText(cells, QStringLiteral("乙"));
    EXPECT_EQ(CellAt(cells, subtotals[1], column)->Text, QStringLiteral("15"));
    EXPECT_EQ(CellAt(cells, subtotals[1], columnB)->Text, QStringLiteral("7"));
    EXPECT_EQ(CellAt(cells, subtotals[0], columnB)->Text, QStringLiteral("20"));
    const auto* grand = CellWithText(cells, QStringLiteral("总计"));
    EXPECT_EQ(CellAt(cells, grand, column)->Text, QStringLiteral("15"));
    EXPECT_EQ(CellAt(cells, grand, columnB)->Text, QStringLiteral("27"));
    // An empty cell prints empty.
    EXPECT_EQ(CellAt(cells, beijing, column)->Text, QString());
}

// A level's total memo that is not visible leaves that level's totals out
// (templates hide inner totals so); the other levels keep theirs.
TEST(CrossLevels, AHiddenTotalMemoLeavesOutThatLevelsTotals) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 40);
    TfrxCrossView* cross = AddCross(title, kCross);
    cross->SetRowLevels(3);
    cross->SetColumnLevels(2);
    cross->ClearBeforePrint = false;
    engine::CrossMemos& memos = cross->PartMemos();
    memos.RowTotals[1]->SetText(QStringLiteral("省计"));
    memos.RowTotals[2]->SetText(QStringLiteral("市计"));
    memos.RowTotals[2]->SetVisible(false);
    memos.ColumnTotals[1]->SetText(QStringLiteral("年计"));
    for (const char* city : {"杭州", "宁波"})
        for (const char* shop : {"一店", "二店"})
            for (const char* year : {"2023", "2024"})
                cross->AddValue({QStringLiteral("浙江"), QString::fromUtf8(city), QString::fromUtf8(shop)},
                                {QString::fromUtf8(year), QStringLiteral("上半年")}, {1});
    ASSERT_TRUE(b.Prepare());
    const QStringList texts = TextsOf(CellsOf(b.Pages().Page(0), kCross));
    EXPECT_EQ(texts.count(QStringLiteral("市计")), 0);
    EXPECT_EQ(texts.count(QStringLiteral("省计")), 1);
    EXPECT_EQ(texts.count(QStringLiteral("总计")), 1);
    // One total column per year, and the grand total column.
    EXPECT_EQ(texts.count(QStringLiteral("年计")), 2);
    EXPECT_EQ(texts.count(QStringLiteral("合计")), 1);
    const Cells cells = CellsOf(b.Pages().Page(0), kCross);
    const auto* province = CellWithText(cells, QStringLiteral("省计"));
    const auto* grand = CellWithText(cells, QStringLiteral("合计"));
    EXPECT_EQ(CellAt(cells, province, grand)->Text, QStringLiteral("8"));
    // The level's total label spans the header columns from its level on.
    const auto* shop = CellWithText(cells, QStringLiteral("一店"));
    const auto* city = CellWithText(cells, QStringLiteral("杭州"));
    ASSERT_TRUE(shop && city);
    EXPECT_NEAR(province->Rect.left(), city->Rect.left(), 1e-6);
    EXPECT_NEAR(province->Rect.right(), shop->Rect.right(), 1e-6);
}

struct FunctionCase {
    frxcross::TfrxCrossFunction function;
    const char* expected; // of 4, 1, 7 and "x" (no number)
};

std::ostream& operator<<(std::ostream& out, const FunctionCase& c) { return out << int(c.function); }

class CrossFunctions : public ::testing::TestWithParam<FunctionCase> {};

TEST_P(CrossFunctions, TheCellAndItsTotalsUseTheCellFunction) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 40);
    TfrxCrossView* cross = AddCross(title, kCross);
    cross->ClearBeforePrint = false;
    cross->PartMemos().CellFunctions[0] = GetParam().function;
    for (const QVariant& v : {QVariant(4), QVariant(1), QVariant(QStringLiteral("7")), QVariant(QStringLiteral("x"))})
        cross->AddValue({QStringLiteral("r")}, {QStringLiteral("c")}, {v});
    ASSERT_TRUE(b.Prepare());
    const Cells cells = CellsOf(b.Pages().Page(0), kCross);
    const auto* row = CellWithText(cells, QStringLiteral("r"));
    const auto* grandRow = CellWithText(cells, QStringLiteral("总计"));
    const auto* column = CellWithText(cells, QStringLiteral("c"));
    const auto* grandColumn = CellWithText(cells, QStringLiteral("合计"));
    ASSERT_TRUE(row && grandRow && column && grandColumn);
    const QString expected = QString::fromUtf8(GetParam().expected);
    EXPECT_EQ(CellAt(cells, row, column)->Text, expected);
    EXPECT_EQ(CellAt(cells, grandRow, column)->Text, expected);
    EXPECT_EQ(CellAt(cells, grandRow, grandColumn)->Text, expected);
}

INSTANTIATE_TEST_SUITE_P(Functions, CrossFunctions,
                         ::testing::Values(FunctionCase{frxcross::cfSum, "12"}, FunctionCase{frxcross::cfCount, "4"},
                                           FunctionCase{frxcross::cfMin, "1"}, FunctionCase{frxcross::cfMax, "7"},
                                           FunctionCase{frxcross::cfAvg, "4"}, FunctionCase{frxcross::cfNone, "x"}));

struct PartsCase {
    const char* setting;
    QStringList shown;
    QStringList hidden;
};

std::ostream& operator<<(std::ostream& out, const PartsCase& c) { return out << c.setting; }

class CrossParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(CrossParts, SwitchedOffPartsAreNotPrinted) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 40);
    TfrxDBCrossView* cross = AddDBCross(title, kCross);
    TfrxDBDataset* data = b.Data(QStringLiteral("d"), {QStringLiteral("区"), QStringLiteral("季"), QStringLiteral("额")},
                                 {{QStringLiteral("东"), QStringLiteral("一季"), 3}, {QStringLiteral("西"), QStringLiteral("二季"), 4}});
    cross->SetDataSet(data);
    cross->RowFields = {QStringLiteral("区")};
    cross->ColumnFields = {QStringLiteral("季")};
    cross->CellFields = {QStringLiteral("额")};
    ASSERT_TRUE(cross->setProperty(GetParam().setting, false));
    ASSERT_TRUE(b.Prepare());
    const QStringList texts = TextsOf(CellsOf(b.Pages().Page(0), kCross));
    for (const QString& t : GetParam().shown) EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    for (const QString& t : GetParam().hidden) EXPECT_FALSE(texts.contains(t)) << t.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Parts, CrossParts,
    ::testing::Values(
        PartsCase{"ShowRowTotal", {QStringLiteral("合计"), QStringLiteral("东")}, {QStringLiteral("总计")}},
        PartsCase{"ShowColumnTotal", {QStringLiteral("总计"), QStringLiteral("一季")}, {QStringLiteral("合计")}},
        PartsCase{"ShowColumnHeader", {QStringLiteral("东"), QStringLiteral("3")}, {QStringLiteral("一季"), QStringLiteral("区")}},
        PartsCase{"ShowRowHeader", {QStringLiteral("一季"), QStringLiteral("4")}, {QStringLiteral("东"), QStringLiteral("区")}},
        PartsCase{"ShowCorner", {QStringLiteral("季"), QStringLiteral("东")}, {QStringLiteral("区")}},
        PartsCase{"ShowTitle", {QStringLiteral("区"), QStringLiteral("东")}, {QStringLiteral("季")}}));

// Templates often put the table on the data band of its own data set: the
// table reads every record, so the band prints once.
TEST(CrossDataSet, ATableOnTheDataBandOfItsOwnDataSetPrintsOnce) {
    ReportBuilder b;
    std::vector<Row> rows;
    for (int i = 1; i <= 5; ++i) rows.push_back({QStringLiteral("店%1").arg(i % 2), QStringLiteral("周%1").arg(i % 3), i});
    TfrxDBDataset* data = b.Data(QStringLiteral("d"), {QStringLiteral("店"), QStringLiteral("周"), QStringLiteral("数")}, rows);
    TfrxDataBand* master = b.Master(QStringLiteral("MasterData1"), data, 30);
    TfrxDBCrossView* cross = AddDBCross(master, kCross);
    cross->SetDataSet(data);
    cross->RowFields = {QStringLiteral("店")};
    cross->ColumnFields = {QStringLiteral("周")};
    cross->CellFields = {QStringLiteral("数")};
    ASSERT_TRUE(b.Prepare());
    ASSERT_EQ(b.Outputs(0, QStringLiteral("MasterData1")).size(), 1u);
    const Cells cells = CellsOf(b.Pages().Page(0), kCross);
    EXPECT_EQ(TextsOf(cells).count(QStringLiteral("总计")), 1);
    EXPECT_EQ(CellAt(cells, CellWithText(cells, QStringLiteral("总计")), CellWithText(cells, QStringLiteral("合计")))->Text,
              QStringLiteral("15"));
    // Keys come sorted: 店0 before 店1, 周0 before 周2.
    EXPECT_LT(CellWithText(cells, QStringLiteral("店0"))->Rect.top(), CellWithText(cells, QStringLiteral("店1"))->Rect.top());
    EXPECT_LT(CellWithText(cells, QStringLiteral("周0"))->Rect.left(), CellWithText(cells, QStringLiteral("周2"))->Rect.left());
}

// Two cell levels (a sum and a count): one below the other beside a
// caption column, or side by side under a caption row.
class CellLevels : public ::testing::TestWithParam<bool> {};

TEST_P(CellLevels, EachLevelHasItsFunctionAndItsCaption) {
    const bool plain = GetParam();
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 40);
    TfrxCrossView* cross = AddCross(title, kCross);
    cross->ClearBeforePrint = false;
    cross->SetCellLevels(2);
    cross->PlainCells = plain;
    engine::CrossMemos& memos = cross->PartMemos();
    memos.CellFunctions[1] = frxcross::cfCount;
    memos.CellHeaders[0]->SetText(QStringLiteral("金额"));
    memos.CellHeaders[1]->SetText(QStringLiteral("笔数"));
    cross->AddValue({QStringLiteral("甲")}, {QStringLiteral("一")}, {10, 10});
    cross->AddValue({QStringLiteral("甲")}, {QStringLiteral("一")}, {15, 15});
    cross->AddValue({QStringLiteral("甲")}, {QStringLiteral("二")}, {7, 7});
    ASSERT_TRUE(b.Prepare());
    const Cells cells = CellsOf(b.Pages().Page(0), kCross);
    const auto* row = CellWithText(cells, QStringLiteral("甲"));
    const auto* column = CellWithText(cells, QStringLiteral("一"));
    ASSERT_TRUE(row && column);
    const auto* sum = CellAt(cells, row, column);
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->Text, QStringLiteral("25"));
    // The count stands beside the sum (plain) or below it.
    const engine::PreparedObject* count = nullptr;
    for (const auto* c : cells) {
        const bool beside = std::abs(c->Rect.top() - sum->Rect.top()) < 1e-6 && std::abs(c->Rect.left() - sum->Rect.right()) < 1e-6;
        const bool below = std::abs(c->Rect.left() - sum->Rect.left()) < 1e-6 && std::abs(c->Rect.top() - sum->Rect.bottom()) < 1e-6;
        if (plain ? beside : below) count = c;
    }
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->Text, QStringLiteral("2"));
    // Captions name the levels: in a row above the cells (plain) or in a
    // column beside the row headers.
    const auto captionOf = [&](const engine::PreparedObject* cell, const QString& text) {
        for (const auto* c : cells)
            if (c->Text == text && (plain ? std::abs(c->Rect.left() - cell->Rect.left()) < 1e-6 && c->Rect.top() < cell->Rect.top()
                                          : std::abs(c->Rect.top() - cell->Rect.top()) < 1e-6 && c->Rect.left() < cell->Rect.left()))
                return true;
        return false;
    };
    EXPECT_TRUE(captionOf(sum, QStringLiteral("金额")));
    EXPECT_TRUE(captionOf(count, QStringLiteral("笔数")));
    // The grand total: all three records.
    const auto* grandRow = CellWithText(cells, QStringLiteral("总计"));
    const auto* grandColumn = CellWithText(cells, QStringLiteral("合计"));
    ASSERT_TRUE(grandRow && grandColumn);
    EXPECT_EQ(CellAt(cells, grandRow, grandColumn)->Text, QStringLiteral("32"));
}

INSTANTIATE_TEST_SUITE_P(Layout, CellLevels, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SideBySide" : "OneBelowAnother"; });

// The template's print events see each cell and header before it prints
// and change what prints.
TEST(CrossEvents, PrintEventsChangeTheCellsAndHeadersTheySee) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 40);
    TfrxCrossView* cross = AddCross(title, kCross);
    cross->ClearBeforePrint = false;
    cross->OnPrintCell = QStringLiteral("CellEvent");
    cross->OnPrintColumnHeader = QStringLiteral("ColumnEvent");
    cross->AddValue({QStringLiteral("甲")}, {QStringLiteral("一")}, {10});
    cross->AddValue({QStringLiteral("乙")}, {QStringLiteral("一")}, {20});
    b.Report.ScriptText = QStringLiteral(
        "procedure CellEvent(Memo: TfrxMemoView; RowIndex, ColumnIndex, CellIndex: Integer; RowValues, ColumnValues, Value: Variant);\n"
        "begin\n"
        "  if RowIndex = 1 then Memo.Text := 'R' + IntToStr(RowIndex) + 'C' + IntToStr(ColumnIndex) + '=' + Memo.Text;\n"
        "  if Memo.Text = '30' then Memo.Visible := False;\n"
        "end;\n"
        "procedure ColumnEvent(Memo: TfrxMemoView; HeaderIndexes, HeaderValues, Value: Variant);\n"
        "begin\n"
        "  Memo.Text := '<' + Memo.Text + '>';\n"
        "end;\n"
        "begin\nend.");
    ASSERT_TRUE(b.Prepare());
    const QStringList texts = TextsOf(CellsOf(b.Pages().Page(0), kCross));
    // Rows 甲 (line 0) and 乙 (line 1); columns 一 (line 0) and the total.
    EXPECT_TRUE(texts.contains(QStringLiteral("R1C0=20"))) << texts.join(u' ').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("R1C1=20")));
    EXPECT_TRUE(texts.contains(QStringLiteral("10")));
    EXPECT_TRUE(texts.contains(QStringLiteral("<一>")));
    EXPECT_TRUE(texts.contains(QStringLiteral("<合计>")));
    // The grand total cells (30) were hidden by the event.
    EXPECT_FALSE(texts.contains(QStringLiteral("30")));
    // Row headers have no event here.
    EXPECT_TRUE(texts.contains(QStringLiteral("甲")));
}

TEST(CrossDataSet, AFieldTheDataSetLacksStopsThePreparationNamingTheTable) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 40);
    TfrxDBCrossView* cross = AddDBCross(title, kCross);
    TfrxDBDataset* data = b.Data(QStringLiteral("d"), {QStringLiteral("区"), QStringLiteral("额")}, {{QStringLiteral("东"), 3}});
    cross->SetDataSet(data);
    cross->RowFields = {QStringLiteral("区")};
    cross->ColumnFields = {QStringLiteral("季")};
    cross->CellFields = {QStringLiteral("额")};
    try {
        b.Report.PrepareReport();
        ADD_FAILURE() << "prepared without the field";
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains(kCross)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("季"))) << e.message().toStdString();
    }
}

// The designer shows the table with its fields as sample keys.
TEST(CrossDesign, TheDesignerDrawsASampleOfTheTable) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 40);
    TfrxDBCrossView* cross = AddDBCross(title, kCross, 80, 30);
    cross->SetBounds(20, 5, 80, 30);
    cross->RowFields = {QStringLiteral("地区")};
    cross->ColumnFields = {QStringLiteral("月份")};
    cross->CellFields = {QStringLiteral("金额")};
    const auto drawing = std::dynamic_pointer_cast<const engine::CrossDesignDrawing>(cross->Drawing());
    ASSERT_NE(drawing, nullptr);
    const QStringList texts = drawing->Sample().Texts();
    for (const QString& t : {QStringLiteral("地区"), QStringLiteral("月份"), QStringLiteral("总计"), QStringLiteral("合计")})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();

    // Drawn in the view's place on the design page.
    const double k = 4;
    QImage picture(int(b.Page->PaperWidth * k), int(b.Page->PaperHeight * k), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    engine::paintDesignPage(painter, *b.Page, k, 0);
    painter.end();
    const QRect box = QRectF((b.Page->LeftMargin + 20) * k, (b.Page->TopMargin + 5) * k, 80 * k, 30 * k).toRect();
    int inside = 0;
    for (int y = box.top() + 2; y < box.bottom() - 2; ++y)
        for (int x = box.left() + 2; x < box.right() - 2; ++x)
            if (qGray(picture.pixel(x, y)) < 100) ++inside;
    EXPECT_GT(inside, 50);
}

// 60 rows of 6 mm and 20 columns of 25 mm: two blocks of rows and four
// strips of columns on A4.
class WideTable : public ::testing::TestWithParam<bool> {};

TEST_P(WideTable, GoesOnOverPagesInTheOrderTheTableAsks) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 20);
    TfrxCrossView* cross = AddCross(title, kCross);
    cross->ClearBeforePrint = false;
    cross->AutoSize = false;
    cross->DownThenAcross = GetParam();
    for (auto& memo : cross->PartMemos().Cells) memo->SetBounds(0, 0, 25, 6);
    for (auto& memo : cross->PartMemos().Rows) memo->SetBounds(0, 0, 25, 6);
    const auto rowName = [](int r) { return QStringLiteral("R%1").arg(r, 2, 10, QLatin1Char('0')); };
    const auto columnName = [](int c) { return QStringLiteral("C%1").arg(c, 2, 10, QLatin1Char('0')); };
    for (int r = 1; r <= 60; ++r)
        for (int c = 1; c <= 20; ++c) cross->AddValue({rowName(r)}, {columnName(c)}, {r * 1000 + c});
    ASSERT_TRUE(b.Prepare());

    // Every page shows row headers and column headers; every cell is
    // printed exactly once.
    QSet<QString> seen;
    int printed = 0;
    std::vector<QStringList> pages;
    for (int p = 0; p < b.PageCount(); ++p) {
        const Cells cells = CellsOf(b.Pages().Page(p), kCross);
        const QStringList texts = TextsOf(cells);
        pages.push_back(texts);
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith('R'); })) << p;
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith('C'); })) << p;
        for (const auto* c : cells) {
            EXPECT_LE(c->Rect.right(), 200 + 1e-6);
            EXPECT_LE(c->Rect.bottom(), 287 + 1e-6);
            bool number = false;
            const int v = c->Text.toInt(&number);
            if (number && v % 1000 >= 1 && v % 1000 <= 20 && v < 61000) {
                ++printed;
                seen.insert(c->Text);
            }
        }
    }
    EXPECT_EQ(printed, 1200);
    EXPECT_EQ(seen.size(), 1200);
    // 6 columns of 25 mm beside the row headers on 190 mm: 4 strips for the
    // 20 columns and the total; 60 rows and the total in two blocks.
    ASSERT_EQ(b.PageCount(), 8);
    const auto has = [&](int page, const QString& text) { return pages[std::size_t(page)].contains(text); };
    if (GetParam()) {
        // Down first: the second page holds the last rows of the first columns.
        EXPECT_TRUE(has(1, columnName(1)) && has(1, rowName(60)));
        EXPECT_TRUE(has(2, columnName(7)) && has(2, rowName(1)));
    } else {
        // Across first: the second page holds the next columns of the first rows.
        EXPECT_TRUE(has(1, columnName(7)) && has(1, rowName(1)));
        EXPECT_TRUE(has(4, columnName(1)) && has(4, rowName(60)));
    }
}

INSTANTIATE_TEST_SUITE_P(Order, WideTable, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "DownThenAcross" : "AcrossThenDown"; });

} // namespace
} // namespace jx::test
