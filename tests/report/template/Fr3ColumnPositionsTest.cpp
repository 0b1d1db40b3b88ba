// Page columns at the positions a template gives (ColumnPositions), in mm
// from the left margin; columns without a position follow at ColumnWidth.
#include "report/engine/TfrxMemoView.h"
#include "report/engine/prepare/TfrxPreviewPages.h"
#include "tests/report/template/Fr3Support.h"
#include "tools/templatecheck/XmlCompare.h"

#include <gtest/gtest.h>
#include <cmath>
#include <map>

namespace jx::test {
namespace {

// 80 mm of room and rows of 10 mm: twenty rows fill three columns.
QByteArray columnsTemplate(const QByteArray& positions) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<TfrxReport Version=\"6.9.3\">\n"
           "  <TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"100\" LeftMargin=\"10\" RightMargin=\"10\""
           " TopMargin=\"10\" BottomMargin=\"10\" Columns=\"3\" ColumnWidth=\"60\" ColumnPositions.Text=\"" +
           positions +
           "\">\n"
           "    <TfrxMasterData Name=\"MasterData1\" Height=\"37.7953\" Top=\"20\" Width=\"226.7718\" DataSetName=\"rows\">\n"
           "      <TfrxMemoView Name=\"RowMemo\" Width=\"200\" Height=\"37.7953\" Text=\"[rows.&#34;n&#34;]\"/>\n"
           "    </TfrxMasterData>\n"
           "  </TfrxReportPage>\n"
           "</TfrxReport>\n";
}

struct ColumnsCase {
    const char* what;
    QByteArray positions;
    std::vector<double> lefts; // of the three columns, in mm on the paper
};

void PrintTo(const ColumnsCase& c, std::ostream* os) { *os << c.what; }

class Fr3ColumnPositions : public ::testing::TestWithParam<ColumnsCase> {};

TEST_P(Fr3ColumnPositions, RowsRunDownEachColumnAtItsPosition) {
    TfrxReport report(nullptr);
    LoadFr3(report, columnsTemplate(GetParam().positions));
    std::vector<QStringList> rows;
    for (int i = 1; i <= 20; ++i) rows.push_back({QString::number(i)});
    TextData data(report, QStringLiteral("rows"), {QStringLiteral("n")}, rows);
    ASSERT_TRUE(report.PrepareReport());
    ASSERT_EQ(report.PreviewPages().Count(), 1);

    std::map<int, double> leftOfRow;
    for (const engine::PreparedObject& o : report.PreviewPages().Page(0).Objects)
        if (o.Name == QLatin1String("RowMemo")) leftOfRow[o.Text.toInt()] = o.Rect.left();
    ASSERT_EQ(leftOfRow.size(), 20u);
    // Row after row down a column, then on in the next one.
    std::vector<double> columns;
    for (const auto& [row, left] : leftOfRow)
        if (columns.empty() || std::abs(columns.back() - left) > 1e-6) columns.push_back(left);
    ASSERT_EQ(columns.size(), GetParam().lefts.size());
    for (std::size_t i = 0; i < columns.size(); ++i) EXPECT_NEAR(columns[i], GetParam().lefts[i], 1e-3) << "column " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fr3ColumnPositions,
    ::testing::Values(ColumnsCase{"none: at the column width", "", {10, 70, 130}},
                      ColumnsCase{"each given", "0&#13;&#10;50&#13;&#10;125,5", {10, 60, 135.5}},
                      ColumnsCase{"fewer than columns", "5", {15, 70, 130}},
                      ColumnsCase{"not a number: at the column width", "0&#13;&#10;x&#13;&#10;100", {10, 70, 110}}));

TEST(Fr3ColumnPositionsSave, ThePositionsAreWrittenBackAsTheyWere) {
    const QByteArray original = columnsTemplate("0&#13;&#10;50&#13;&#10;125,5");
    TfrxReport report(nullptr);
    LoadFr3(report, original);
    const QString difference = templatecheck::FirstDifference(original, SaveFr3(report));
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
}

} // namespace
} // namespace jx::test
