// Cross tables filled by the template's script: AddValue in the view's
// OnBeforePrint, once per print of the view.
#include "report/engine/crosstab/TfrxCrossView.h"
#include "tests/report/crosstab/CrossFixture.h"
#include "tests/report/prepare/PrepareFixture.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

const char* kScript = R"(procedure Cross1OnBeforePrint(Sender: TfrxComponent);
var
  i: Integer;
begin
  Cross1.AddValue(['甲'], ['一月'], [10]);
  Cross1.AddValue(['甲'], ['二月'], [20]);
  Cross1.AddValue(['乙'], ['一月'], [5]);
  for i := 1 to 3 do
    Cross1.AddValue(['乙'], ['二月'], [i]);
end;

begin
end.)";

// The view prints once for each of two records; ClearBeforePrint decides
// whether the second table starts empty.
class ScriptCross : public ::testing::TestWithParam<bool> {};

TEST_P(ScriptCross, TheScriptFillsTheTableEachTimeItPrints) {
    const bool clear = GetParam();
    ReportBuilder b;
    TfrxDBDataset* records = b.Data(QStringLiteral("r"), {QStringLiteral("n")}, RowsOf({QStringLiteral("1"), QStringLiteral("2")}));
    TfrxDataBand* master = b.Master(QStringLiteral("MasterData1"), records, 40);
    TfrxCrossView* cross = AddCross(master, QStringLiteral("Cross1"));
    cross->OnBeforePrint = QStringLiteral("Cross1OnBeforePrint");
    cross->ClearBeforePrint = clear;
    b.Report.ScriptText = QString::fromUtf8(kScript);
    ASSERT_TRUE(b.Prepare());
    ASSERT_EQ(b.PageCount(), 1);
    const Cells cells = CellsOf(b.Pages().Page(0), QStringLiteral("Cross1"));
    // Two tables, one below the other.
    std::vector<const engine::PreparedObject*> grandRows;
    for (const auto* c : cells)
        if (c->Text == QStringLiteral("总计")) grandRows.push_back(c);
    ASSERT_EQ(grandRows.size(), 2u);
    std::vector<const engine::PreparedObject*> totalColumns, januaries;
    for (const auto* c : cells) {
        if (c->Text == QStringLiteral("合计")) totalColumns.push_back(c);
        if (c->Text == QStringLiteral("一月")) januaries.push_back(c);
    }
    ASSERT_EQ(totalColumns.size(), 2u);
    ASSERT_EQ(januaries.size(), 2u);
    EXPECT_LT(totalColumns[0]->Rect.bottom(), totalColumns[1]->Rect.top());
    // 10 + 20 + 5 + 1 + 2 + 3
    EXPECT_EQ(CellAt(cells, grandRows[0], totalColumns[0])->Text, QStringLiteral("41"));
    EXPECT_EQ(CellAt(cells, grandRows[0], januaries[0])->Text, QStringLiteral("15"));
    EXPECT_EQ(CellAt(cells, grandRows[1], totalColumns[1])->Text, clear ? QStringLiteral("41") : QStringLiteral("82"));
    const auto* second = CellWithText(cells, QStringLiteral("乙"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(CellAt(cells, second, totalColumns[0])->Text, QStringLiteral("11"));
}

INSTANTIATE_TEST_SUITE_P(ClearBeforePrint, ScriptCross, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Cleared" : "Kept"; });

TEST(ScriptCross, TheScriptReadsWhatTheTableCollected) {
    ReportBuilder b;
    auto* title = b.Band<TfrxReportTitle>(QStringLiteral("Title"), 40);
    TfrxCrossView* cross = AddCross(title, QStringLiteral("Cross1"));
    cross->OnBeforePrint = QStringLiteral("Cross1OnBeforePrint");
    TfrxMemoView* counts = b.Memo(title, QStringLiteral("Counts"), QString(), 100, 60);
    counts->OnBeforePrint = QStringLiteral("CountsOnBeforePrint");
    b.Report.ScriptText = QString::fromUtf8(kScript).replace(
        QStringLiteral("begin\nend."),
        QStringLiteral("procedure CountsOnBeforePrint(Sender: TfrxComponent);\nbegin\n"
                       "  Counts.Text := IntToStr(Cross1.RowCount) + 'x' + IntToStr(Cross1.ColCount);\nend;\n\nbegin\nend."));
    ASSERT_TRUE(b.Prepare());
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Counts")), QStringList{QStringLiteral("2x2")});
}

} // namespace
} // namespace jx::test
