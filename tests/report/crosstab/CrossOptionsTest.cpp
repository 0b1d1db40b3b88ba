// The table's own settings: its outer frame, equal cells joined, the size
// events of the script, room added to measured sizes and their limits,
// keeping a table on one page (also printed through CUPS), tables side by
// side, and the table's OnAfterPrint.
#include "report/engine/crosstab/TfrxCrossView.h"
#include "tests/report/crosstab/CrossFixture.h"
#include "tests/report/prepare/PrepareFixture.h"
#include "tests/support/PrintedOutput.h"

#include <QDateTime>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <tuple>

namespace jx::test {
namespace {

const QString kCross = QStringLiteral("Cross1");
constexpr double kCellWidth = 20;
constexpr double kCellHeight = 6;
constexpr double kPixel = 25.4 / 96;

// A table filled here, every part `kCellWidth` x `kCellHeight` mm unless
// measured.
TfrxCrossView* FixedTable(TfrxBand* band, const QString& name = kCross) {
    TfrxCrossView* cross = AddCross(band, name);
    cross->ClearBeforePrint = false;
    cross->AutoSize = false;
    engine::CrossMemos& memos = cross->PartMemos();
    for (auto* part : {&memos.Cells, &memos.Rows, &memos.Columns, &memos.RowTotals, &memos.ColumnTotals, &memos.Corner})
        for (auto& memo : *part) memo->SetBounds(0, 0, kCellWidth, kCellHeight);
    return cross;
}

// Rows "R01", "R02" ... (`prefix` for R) of one column, the row's number
// in its cell.
void AddRows(TfrxCrossView* cross, int count, const QString& prefix = QStringLiteral("R"),
             const QString& column = QStringLiteral("C")) {
    for (int r = 1; r <= count; ++r) cross->AddValue({prefix + QStringLiteral("%1").arg(r, 2, 10, QLatin1Char('0'))}, {column}, {r});
}

// Shapes the view left on a page: the table's outer frames.
std::vector<QRectF> FramesOf(ReportBuilder& b, int page) {
    std::vector<QRectF> frames;
    for (const auto* o : b.ObjectsOf(page, kCross))
        if (o->Kind == engine::PreparedKind::Shape) frames.push_back(o->Rect);
    return frames;
}

QRectF BoundsOf(const Cells& cells) {
    QRectF bounds;
    for (const auto* c : cells) bounds = bounds.united(c->Rect);
    return bounds;
}

bool Near(const QRectF& a, const QRectF& b) {
    return std::abs(a.left() - b.left()) < 1e-6 && std::abs(a.top() - b.top()) < 1e-6 &&
           std::abs(a.right() - b.right()) < 1e-6 && std::abs(a.bottom() - b.bottom()) < 1e-6;
}

// --- The outer frame -------------------------------------------------------

struct BorderCase {
    bool border;
    int rows; // 60 rows go over two pages
};

std::ostream& operator<<(std::ostream& out, const BorderCase& c) { return out << c.border << "/" << c.rows; }

class CrossBorder : public ::testing::TestWithParam<BorderCase> {};

// Cells without frames of their own: the border alone draws a frame round
// each page's piece of the table, in the cells' frame colour.
TEST_P(CrossBorder, EachPrintedPieceGetsOneFrameRoundItsCells) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 30);
    TfrxCrossView* cross = FixedTable(title);
    cross->Border = GetParam().border;
    for (auto& memo : cross->PartMemos().Cells) {
        memo->Frame.Typ = {};
        memo->Frame.Color = QColor(Qt::blue);
    }
    AddRows(cross, GetParam().rows);
    ASSERT_TRUE(b.Prepare());
    ASSERT_EQ(b.PageCount(), GetParam().rows > 40 ? 2 : 1);
    for (int p = 0; p < b.PageCount(); ++p) {
        const std::vector<QRectF> frames = FramesOf(b, p);
        if (!GetParam().border) {
            EXPECT_TRUE(frames.empty()) << p;
            continue;
        }
        ASSERT_EQ(frames.size(), 1u) << p;
        EXPECT_TRUE(Near(frames[0], BoundsOf(CellsOf(b.Pages().Page(p), kCross)))) << p;
        for (const auto* o : b.ObjectsOf(p, kCross)) {
            if (o->Kind == engine::PreparedKind::Shape) {
                EXPECT_EQ(o->Frame.Color, QColor(Qt::blue));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Border, CrossBorder,
                         ::testing::Values(BorderCase{true, 3}, BorderCase{false, 3}, BorderCase{true, 60},
                                           BorderCase{false, 60}));

// --- Equal cells joined ----------------------------------------------------

struct JoinCase {
    const char* name;
    std::vector<std::tuple<const char*, const char*, int>> values; // row, column, value
    bool join;
    const char* text;   // the cell looked at
    int count;          // cells with that text
    int columnSpan;     // of the first of them, in grid columns
    int rowSpan;
    bool totals = false;
};

std::ostream& operator<<(std::ostream& out, const JoinCase& c) { return out << c.name; }

class CrossJoin : public ::testing::TestWithParam<JoinCase> {};

TEST_P(CrossJoin, EqualNeighboursOfOnePartPrintAsOneCell) {
    const JoinCase& c = GetParam();
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 30);
    TfrxCrossView* cross = FixedTable(title);
    cross->JoinEqualCells = c.join;
    cross->ShowRowTotal = cross->ShowColumnTotal = c.totals;
    for (const auto& [row, column, value] : c.values)
        cross->AddValue({QString::fromUtf8(row)}, {QString::fromUtf8(column)}, {value});
    ASSERT_TRUE(b.Prepare());
    const Cells cells = CellsOf(b.Pages().Page(0), kCross);
    std::vector<const engine::PreparedObject*> found;
    for (const auto* cell : cells)
        if (cell->Text == QString::fromUtf8(c.text)) found.push_back(cell);
    ASSERT_EQ(int(found.size()), c.count) << TextsOf(cells).join(u' ').toStdString();
    EXPECT_NEAR(found.front()->Rect.width(), c.columnSpan * kCellWidth, 1e-6);
    EXPECT_NEAR(found.front()->Rect.height(), c.rowSpan * kCellHeight, 1e-6);
    // Every place of the table is still covered: the joined cell takes the
    // places of those it replaced.
    double area = 0;
    for (const auto* cell : cells) area += cell->Rect.width() * cell->Rect.height();
    const QRectF bounds = BoundsOf(cells);
    EXPECT_NEAR(area, bounds.width() * bounds.height(), 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Join, CrossJoin,
    ::testing::Values(
        // Three equal cells of one row.
        JoinCase{"AlongARow", {{"甲", "1", 7}, {"甲", "2", 7}, {"甲", "3", 7}, {"乙", "1", 1}}, true, "7", 1, 3, 1},
        JoinCase{"NotAsked", {{"甲", "1", 7}, {"甲", "2", 7}, {"甲", "3", 7}, {"乙", "1", 1}}, false, "7", 3, 1, 1},
        // Two rows of one column.
        JoinCase{"DownAColumn", {{"甲", "1", 4}, {"乙", "1", 4}, {"甲", "2", 1}, {"乙", "2", 2}}, true, "4", 1, 1, 2},
        // Two by two.
        JoinCase{"ABlock", {{"甲", "1", 5}, {"甲", "2", 5}, {"乙", "1", 5}, {"乙", "2", 5}, {"丙", "1", 1}}, true, "5",
                 1, 2, 2},
        // Runs of unequal length stay apart down the column.
        JoinCase{"UnequalRuns", {{"甲", "1", 5}, {"甲", "2", 5}, {"乙", "1", 5}, {"乙", "2", 6}}, true, "5", 2, 2, 1},
        // A cell and the total beside it are different parts: the only
        // column's cells equal their row totals but stay apart.
        JoinCase{"NotWithTotals", {{"甲", "1", 3}, {"乙", "1", 8}}, true, "3", 2, 1, 1, true}),
    [](const auto& info) { return info.param.name; });

// Empty cells are not joined, so the grid of an empty area stays.
TEST(CrossJoin, EmptyCellsStayApart) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 30);
    TfrxCrossView* cross = FixedTable(title);
    cross->JoinEqualCells = true;
    cross->AddValue({QStringLiteral("甲")}, {QStringLiteral("1")}, {1});
    cross->AddValue({QStringLiteral("乙")}, {QStringLiteral("2")}, {2});
    cross->AddValue({QStringLiteral("丙")}, {QStringLiteral("3")}, {3});
    ASSERT_TRUE(b.Prepare());
    const Cells cells = CellsOf(b.Pages().Page(0), kCross);
    // Each place of the 3 x 3 data area keeps a cell of its own.
    for (const QString& row : {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")})
        for (const QString& column : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}) {
            const auto* cell = CellAt(cells, CellWithText(cells, row), CellWithText(cells, column));
            ASSERT_NE(cell, nullptr) << row.toStdString() << column.toStdString();
            EXPECT_NEAR(cell->Rect.width(), kCellWidth, 1e-6);
            EXPECT_NEAR(cell->Rect.height(), kCellHeight, 1e-6);
        }
}

// --- Size events -----------------------------------------------------------

const char* kSizeScript = R"(procedure Cross1OnCalcWidth(ColumnIndex: Integer; ColumnValues: Variant; var Width: Extended);
begin
  // The total's keys are empty.
  if ColumnIndex = 0 then Width := Width * 2
  else if (ColumnIndex < 3) and (ColumnValues[0] = 'c3') then Width := 33;
end;

procedure Cross1OnCalcHeight(RowIndex: Integer; RowValues: Variant; var Height: Extended);
begin
  if (RowIndex < 3) and (RowValues[0] = 'r2') then Height := 15;
end;

begin
end.)";

TEST(CrossSizeEvents, TheScriptSetsTheWidthOfColumnsAndTheHeightOfRows) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 30);
    TfrxCrossView* cross = FixedTable(title);
    cross->OnCalcWidth = QStringLiteral("Cross1OnCalcWidth");
    cross->OnCalcHeight = QStringLiteral("Cross1OnCalcHeight");
    b.Report.ScriptText = QString::fromUtf8(kSizeScript);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c) cross->AddValue({QStringLiteral("r%1").arg(r)}, {QStringLiteral("c%1").arg(c)}, {r * 10 + c});
    ASSERT_TRUE(b.Prepare());
    const Cells cells = CellsOf(b.Pages().Page(0), kCross);
    const auto width = [&](const char* column) { return CellWithText(cells, QString::fromUtf8(column))->Rect.width(); };
    const auto height = [&](const char* row) { return CellWithText(cells, QString::fromUtf8(row))->Rect.height(); };
    ASSERT_TRUE(CellWithText(cells, QStringLiteral("c1")) && CellWithText(cells, QStringLiteral("r2")));
    EXPECT_NEAR(width("c1"), 2 * kCellWidth, 1e-6);
    EXPECT_NEAR(width("c2"), kCellWidth, 1e-6);
    EXPECT_NEAR(width("c3"), 33, 1e-6);
    EXPECT_NEAR(width("合计"), kCellWidth, 1e-6);
    EXPECT_NEAR(height("r1"), kCellHeight, 1e-6);
    EXPECT_NEAR(height("r2"), 15, 1e-6);
    // The cells follow their lines' sizes.
    const auto* cell = CellAt(cells, CellWithText(cells, QStringLiteral("r2")), CellWithText(cells, QStringLiteral("c3")));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Text, QStringLiteral("23"));
    EXPECT_NEAR(cell->Rect.width(), 33, 1e-6);
    EXPECT_NEAR(cell->Rect.height(), 15, 1e-6);
}

TEST(CrossSizeEvents, AMissingProcedureStopsThePreparationNamingTheTable) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 30);
    TfrxCrossView* cross = FixedTable(title);
    cross->OnCalcHeight = QStringLiteral("NoSuchProcedure");
    cross->AddValue({QStringLiteral("r")}, {QStringLiteral("c")}, {1});
    try {
        b.Report.PrepareReport();
        ADD_FAILURE() << "prepared without the procedure";
    } catch (const jx::Exception& e) {
        EXPECT_TRUE(e.message().contains(kCross)) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("NoSuchProcedure"))) << e.message().toStdString();
    }
}

// --- Measured sizes --------------------------------------------------------

struct SizeCase {
    const char* name;
    double addWidth = 0, addHeight = 0; // pixels
    int minWidth = 0, maxWidth = 200;   // pixels
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c) { return out << c.name; }

class CrossMeasuredSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CrossMeasuredSizes, AutoSizeAddsTheTablesRoomWithinItsLimits) {
    // The cells point into their report: each stays alive with its cells.
    const auto prepare = [](const SizeCase& c, ReportBuilder& b) {
        auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 30);
        TfrxCrossView* cross = AddCross(title, kCross);
        cross->ClearBeforePrint = false;
        cross->AddWidth = c.addWidth;
        cross->AddHeight = c.addHeight;
        cross->MinWidth = c.minWidth;
        cross->MaxWidth = c.maxWidth;
        cross->AddValue({QStringLiteral("一行")}, {QStringLiteral("较长的一列标题")}, {12345});
        cross->AddValue({QStringLiteral("二行")}, {QStringLiteral("短")}, {6});
        EXPECT_TRUE(b.Prepare());
        return CellsOf(b.Pages().Page(0), kCross);
    };
    const SizeCase& c = GetParam();
    ReportBuilder first, second;
    const Cells plain = prepare(SizeCase{"plain"}, first);
    const Cells sized = prepare(c, second);
    ASSERT_EQ(plain.size(), sized.size());
    for (const QString& text : {QStringLiteral("较长的一列标题"), QStringLiteral("短"), QStringLiteral("合计"),
                                QStringLiteral("一行"), QStringLiteral("12345")}) {
        const auto* before = CellWithText(plain, text);
        const auto* after = CellWithText(sized, text);
        ASSERT_TRUE(before && after) << text.toStdString();
        const double width = std::clamp(before->Rect.width() + c.addWidth * kPixel, c.minWidth * kPixel, c.maxWidth * kPixel);
        EXPECT_NEAR(after->Rect.width(), width, 1e-6) << text.toStdString();
        // Rows keep their measured height and its room unless a narrower
        // column wrapped a text of theirs.
        if (c.maxWidth == 200) {
            EXPECT_NEAR(after->Rect.height(), before->Rect.height() + c.addHeight * kPixel, 1e-6) << text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, CrossMeasuredSizes,
                         ::testing::Values(SizeCase{"AddWidth", 10, 0}, SizeCase{"AddHeight", 0, 8},
                                           SizeCase{"MinWidth", 0, 0, 150}, SizeCase{"MaxWidth", 0, 0, 0, 40},
                                           SizeCase{"AddWithinMax", 30, 0, 0, 60}),
                         [](const auto& info) { return info.param.name; });

// --- Kept together ---------------------------------------------------------

struct KeepCase {
    const char* name;
    bool keep;
    int rows;           // of the table; 40 fit a page, 50 do not
    int firstTablePage; // where the table's first row prints
    int pages;
};

std::ostream& operator<<(std::ostream& out, const KeepCase& c) { return out << c.name; }

class CrossKeepTogether : public ::testing::TestWithParam<KeepCase> {};

// 200 mm of records print first; the table follows in the summary.
TEST_P(CrossKeepTogether, ATableThatWouldSplitStartsOnTheNextPageWhenThatSparesTheSplit) {
    const KeepCase& c = GetParam();
    ReportBuilder b;
    TfrxDBDataset* data = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, RowsOf({QStringLiteral("1"), QStringLiteral("2")}));
    b.Master(QStringLiteral("MasterData1"), data, 100);
    auto* summary = b.Band<TfrxReportSummary>(QStringLiteral("Summary"), 20);
    TfrxCrossView* cross = FixedTable(summary);
    cross->KeepTogether = c.keep;
    AddRows(cross, c.rows);
    ASSERT_TRUE(b.Prepare());
    EXPECT_EQ(b.PageCount(), c.pages);
    int first = -1;
    for (int p = 0; p < b.PageCount() && first < 0; ++p)
        if (CellWithText(CellsOf(b.Pages().Page(p), kCross), QStringLiteral("R01"))) first = p;
    EXPECT_EQ(first, c.firstTablePage);
    // Every row printed once.
    int rows = 0;
    for (int p = 0; p < b.PageCount(); ++p)
        for (const QString& t : TextsOf(CellsOf(b.Pages().Page(p), kCross)))
            if (t.startsWith(u'R')) ++rows;
    EXPECT_EQ(rows, c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Keep, CrossKeepTogether,
    ::testing::Values(KeepCase{"Kept", true, 30, 1, 2}, KeepCase{"Split", false, 30, 0, 2},
                      // Too tall for any page: it starts here all the same.
                      KeepCase{"TooTallForAPage", true, 50, 0, 2}),
    [](const auto& info) { return info.param.name; });

// Printed through CUPS and read back: the records fill the first sheet, the
// kept table the second.
TEST(CrossKeepTogether, APrintToCupsPutsTheKeptTableOnTheNextSheet) {
    if (!HaveDefaultPrinter()) GTEST_SKIP() << "no CUPS default printer";
    ReportBuilder b;
    TfrxDBDataset* data = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, RowsOf({QStringLiteral("甲记录"), QStringLiteral("乙记录")}));
    TfrxDataBand* master = b.Master(QStringLiteral("MasterData1"), data, 100);
    b.FieldMemo(master, QStringLiteral("Record"), data, QStringLiteral("n"));
    auto* summary = b.Band<TfrxReportSummary>(QStringLiteral("Summary"), 20);
    TfrxCrossView* cross = FixedTable(summary);
    cross->KeepTogether = true;
    AddRows(cross, 30);
    b.Report.PrintOptions.ShowDialog = false;
    b.Report.PrintTitle = UniqueTitle(QStringLiteral("crosskeep"));
    const QDateTime since = QDateTime::currentDateTime();
    b.Report.Print();
    const QString pdf = WaitForPrintedPdf(b.Report.PrintTitle, since);
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_EQ(PdfPageCount(pdf), 2);
    const QStringList sheets = PdfText(pdf).split(u'\f');
    ASSERT_GE(sheets.size(), 2);
    EXPECT_TRUE(sheets[0].contains(QStringLiteral("乙记录"))) << sheets[0].toStdString();
    EXPECT_FALSE(sheets[0].contains(QStringLiteral("R01"))) << sheets[0].toStdString();
    for (const QString& text : {QStringLiteral("R01"), QStringLiteral("R30"), QStringLiteral("465")})
        EXPECT_TRUE(sheets[1].contains(text)) << text.toStdString() << "\n" << sheets[1].toStdString();
    if (!::testing::Test::HasFailure()) RemovePrintedPdfs(b.Report.PrintTitle);
}

// --- Tables side by side --------------------------------------------------

struct BesideCase {
    const char* name;
    int firstRows, secondRows; // 40 rows fit a page
    bool circle;               // the second names the first as well
    int pages;
};

std::ostream& operator<<(std::ostream& out, const BesideCase& c) { return out << c.name; }

class CrossBeside : public ::testing::TestWithParam<BesideCase> {};

// Cross1 names Cross2 as its NextCross, 10 pixels apart: Cross2 starts at
// Cross1's top, to its right, and goes down the same pages; what follows
// the band starts below the longer of the two.
TEST_P(CrossBeside, TheNextTableGoesToTheRightDownTheSamePages) {
    const BesideCase& c = GetParam();
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 30);
    TfrxCrossView* first = FixedTable(title);
    TfrxCrossView* second = FixedTable(title, QStringLiteral("Cross2"));
    first->NextCross = QStringLiteral("Cross2");
    first->NextCrossGap = 10;
    if (c.circle) second->NextCross = kCross;
    AddRows(first, c.firstRows, QStringLiteral("A"), QStringLiteral("甲"));
    AddRows(second, c.secondRows, QStringLiteral("B"), QStringLiteral("乙"));
    auto* summary = b.Band<TfrxReportSummary>(QStringLiteral("Summary"), 10);
    b.Memo(summary, QStringLiteral("After"), QStringLiteral("表后"));
    ASSERT_TRUE(b.Prepare());
    ASSERT_EQ(b.PageCount(), c.pages);

    const Cells firstCells = CellsOf(b.Pages().Page(0), kCross);
    const Cells secondCells = CellsOf(b.Pages().Page(0), QStringLiteral("Cross2"));
    ASSERT_FALSE(firstCells.empty());
    ASSERT_FALSE(secondCells.empty());
    const QRectF firstBox = BoundsOf(firstCells), secondBox = BoundsOf(secondCells);
    EXPECT_NEAR(secondBox.top(), firstBox.top(), 1e-6);
    EXPECT_NEAR(secondBox.left(), firstBox.right() + 10 * kPixel, 1e-6);
    // Each table once: all its rows, on pages in order.
    for (const auto& [table, prefix, rows] : {std::tuple{kCross, u'A', c.firstRows}, std::tuple{QStringLiteral("Cross2"), u'B', c.secondRows}}) {
        QStringList seen;
        for (int p = 0; p < b.PageCount(); ++p)
            for (const QString& t : TextsOf(CellsOf(b.Pages().Page(p), table)))
                if (t.startsWith(prefix)) seen.push_back(t);
        EXPECT_EQ(seen.size(), rows) << table.toStdString();
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << table.toStdString();
    }
    // The summary follows the longer table on the last page.
    const int last = c.pages - 1;
    const std::vector<QRectF> after = b.RectsOf(last, QStringLiteral("After"));
    ASSERT_EQ(after.size(), 1u);
    double bottom = 0;
    for (const QString& table : {kCross, QStringLiteral("Cross2")})
        for (const auto* cell : CellsOf(b.Pages().Page(last), table)) bottom = std::max(bottom, cell->Rect.bottom());
    EXPECT_GT(bottom, 0);
    EXPECT_GE(after[0].top(), bottom - 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Beside, CrossBeside,
                         ::testing::Values(BesideCase{"SecondLonger", 3, 60, false, 2},
                                           BesideCase{"FirstLonger", 60, 3, false, 2},
                                           BesideCase{"BothOnOnePage", 5, 8, false, 1},
                                           BesideCase{"NamesInACircle", 5, 8, true, 1}),
                         [](const auto& info) { return info.param.name; });

// --- OnAfterPrint ----------------------------------------------------------

const char* kAfterScript = R"(var
  Printed: Integer;

procedure Cross1OnAfterPrint(Sender: TfrxComponent);
begin
  Printed := Printed + 1;
end;

procedure CountOnBeforePrint(Sender: TfrxComponent);
begin
  Count.Text := IntToStr(Printed);
end;

begin
end.)";

class CrossAfterPrint : public ::testing::TestWithParam<bool> {};

// The table's OnAfterPrint runs once for each print of the table, after
// it: in the report title (whose tables print after the page's top bands)
// and on a data band of two records.
TEST_P(CrossAfterPrint, RunsOnceForEachPrintOfTheTable) {
    const bool onTitle = GetParam();
    ReportBuilder b;
    TfrxBand* band = nullptr;
    if (onTitle) {
        band = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 30);
    } else {
        TfrxDBDataset* data = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, RowsOf({QStringLiteral("1"), QStringLiteral("2")}));
        band = b.Master(QStringLiteral("MasterData1"), data, 30);
    }
    TfrxCrossView* cross = FixedTable(band);
    cross->ClearBeforePrint = false;
    cross->OnAfterPrint = QStringLiteral("Cross1OnAfterPrint");
    cross->AddValue({QStringLiteral("r")}, {QStringLiteral("c")}, {1});
    auto* summary = b.Band<TfrxReportSummary>(QStringLiteral("Summary"), 10);
    TfrxMemoView* count = b.Memo(summary, QStringLiteral("Count"), QString());
    count->OnBeforePrint = QStringLiteral("CountOnBeforePrint");
    b.Report.ScriptText = QString::fromUtf8(kAfterScript);
    ASSERT_TRUE(b.Prepare());
    EXPECT_EQ(b.AllTextsOf(QStringLiteral("Count")), QStringList{onTitle ? QStringLiteral("1") : QStringLiteral("2")});
}

INSTANTIATE_TEST_SUITE_P(Band, CrossAfterPrint, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "ReportTitle" : "DataBand"; });

} // namespace
} // namespace jx::test
