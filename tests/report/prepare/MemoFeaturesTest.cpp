// Memo behaviour while a report is prepared: system memos, repeated values
// suppressed, zeros hidden, highlights and format tags inside the text.
#include "tests/report/prepare/PrepareFixture.h"

using jx::test::ReportBuilder;
using jx::test::Row;

namespace {

TfrxSysMemoView* SysMemo(TfrxBand* band, const QString& name, const QString& text, double left = 0) {
    auto memo = std::make_unique<TfrxSysMemoView>();
    memo->SetParent(band);
    TfrxSysMemoView* raw = memo.release();
    raw->SetName(name);
    raw->SetBounds(left, 0, 60, band->Height());
    raw->SetText(text);
    return raw;
}

} // namespace

TEST(SystemMemo, PrintsPageNumbersTotalsDatesAndAggregates) {
    ReportBuilder b;
    std::vector<Row> rows;
    for (int i = 1; i <= 40; ++i) rows.push_back({i});
    auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, rows);
    auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
    b.FieldMemo(master, QStringLiteral("N"), d, QStringLiteral("n"));
    auto* footer = b.Band<TfrxPageFooter>(QStringLiteral("PageFooter1"), 10);
    SysMemo(footer, QStringLiteral("Pages"), QStringLiteral("[PAGE#] / [TOTALPAGES#]"));
    SysMemo(footer, QStringLiteral("Today"), QStringLiteral("[DATE]"), 70);
    b.Memo(footer, QStringLiteral("TodayText"), QStringLiteral("[DateToStr(Date)]"), 140);
    auto* summary = b.Band<TfrxReportSummary>(QStringLiteral("Summary"), 10);
    SysMemo(summary, QStringLiteral("Total"), QStringLiteral("[SUM(<d.\"n\">,MasterData1)]"));
    b.Report.EngineOptions.DoublePass = true;
    ASSERT_TRUE(b.Prepare());
    ASSERT_EQ(b.PageCount(), 2);
    EXPECT_EQ(b.AllTextsOf(QStringLiteral("Pages")), (QStringList{QStringLiteral("1 / 2"), QStringLiteral("2 / 2")}));
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Today")), b.TextsOf(0, QStringLiteral("TodayText")));
    EXPECT_FALSE(b.TextsOf(0, QStringLiteral("Today")).value(0).isEmpty());
    EXPECT_EQ(b.AllTextsOf(QStringLiteral("Total")), QStringList{QStringLiteral("820")});
}

TEST(SuppressRepeated, ARepeatedValuePrintsEmptyUntilItChangesAndAgainOnEveryPage) {
    ReportBuilder b;
    auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("v")},
                     jx::test::RowsOf({QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"),
                                       QStringLiteral("b"), QStringLiteral("a")}));
    auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
    b.FieldMemo(master, QStringLiteral("V"), d, QStringLiteral("v"))->SuppressRepeated = true;
    b.FieldMemo(master, QStringLiteral("Plain"), d, QStringLiteral("v"), 50);
    ASSERT_TRUE(b.Prepare());
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("V")), (QStringList{"a", "", "b", "", "", "a"}));
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Plain")), (QStringList{"a", "a", "b", "b", "b", "a"}));

    ReportBuilder many;
    auto* same = many.Data(QStringLiteral("d"), {QStringLiteral("v")}, jx::test::RowsOf(QStringList(40, QStringLiteral("x"))));
    auto* rows = many.Master(QStringLiteral("MasterData1"), same, 10);
    many.FieldMemo(rows, QStringLiteral("V"), same, QStringLiteral("v"))->SuppressRepeated = true;
    ASSERT_TRUE(many.Prepare());
    ASSERT_EQ(many.PageCount(), 2);
    EXPECT_EQ(many.TextsOf(0, QStringLiteral("V")).value(0), QStringLiteral("x"));
    EXPECT_EQ(many.TextsOf(0, QStringLiteral("V")).value(1), QString());
    EXPECT_EQ(many.TextsOf(1, QStringLiteral("V")).value(0), QStringLiteral("x"));
}

TEST(HideZeros, ZeroValuesPrintEmptyInFieldsAndExpressions) {
    ReportBuilder b;
    auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, {{0}, {5}, {0}});
    auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
    b.FieldMemo(master, QStringLiteral("Field"), d, QStringLiteral("n"))->HideZeros = true;
    b.Memo(master, QStringLiteral("Expr"), QStringLiteral("[<d.\"n\"> * 2]"), 50)->HideZeros = true;
    b.Memo(master, QStringLiteral("Shown"), QStringLiteral("[<d.\"n\"> * 2]"), 100);
    ASSERT_TRUE(b.Prepare());
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Field")), (QStringList{"", "5", ""}));
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Expr")), (QStringList{"", "10", ""}));
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Shown")), (QStringList{"0", "10", "0"}));
}

TEST(Highlight, AMemoWhoseConditionHoldsPrintsWithTheHighlightsFontAndFill) {
    ReportBuilder b;
    auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, {{1}, {7}, {2}, {9}});
    auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
    auto* memo = b.FieldMemo(master, QStringLiteral("N"), d, QStringLiteral("n"));
    memo->Highlight.Condition = QStringLiteral("<d.\"n\"> > 5");
    memo->Highlight.Font.Color = QColor(Qt::red);
    memo->Highlight.Font.Style = frx::fsBold;
    memo->Highlight.Color = QColor(Qt::yellow);
    auto* gone = b.FieldMemo(master, QStringLiteral("Gone"), d, QStringLiteral("n"), 50);
    gone->Highlight.Condition = QStringLiteral("Value > 5");
    gone->Highlight.Visible = false;
    // "Value" is what the memo printed: here its expression's result.
    auto* doubled = b.Memo(master, QStringLiteral("Doubled"), QStringLiteral("[<d.\"n\"> * 2]"), 100);
    doubled->Highlight.Condition = QStringLiteral("Value >= 14");
    doubled->Highlight.Color = QColor(Qt::green);
    ASSERT_TRUE(b.Prepare());
    const auto objects = b.ObjectsOf(0, QStringLiteral("N"));
    ASSERT_EQ(objects.size(), 4u);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const bool high = objects[i]->Text.toInt() > 5;
        SCOPED_TRACE(objects[i]->Text.toStdString());
        EXPECT_EQ(objects[i]->Style->Font.Color, high ? QColor(Qt::red) : QColor(Qt::black));
        EXPECT_EQ(objects[i]->Style->Font.Style.testFlag(frx::fsBold), high);
        EXPECT_EQ(objects[i]->Fill, high ? QColor(Qt::yellow) : QColor());
    }
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("Gone")), (QStringList{"1", "2"}));
    QStringList green;
    for (const auto* o : b.ObjectsOf(0, QStringLiteral("Doubled")))
        if (o->Fill == QColor(Qt::green)) green << o->Text;
    EXPECT_EQ(green, (QStringList{"14", "18"}));
}

namespace {

struct TagCase {
    const char* name;
    const char* text;
    const char* printed;
};

class FormatTags : public ::testing::TestWithParam<TagCase> {};

} // namespace

TEST_P(FormatTags, AnExpressionsOwnFormatTagFormatsItsValue) {
    const TagCase& c = GetParam();
    ReportBuilder b;
    auto* d = b.Data(QStringLiteral("d"), {QStringLiteral("n")}, {{1234.5}});
    auto* master = b.Master(QStringLiteral("MasterData1"), d, 10);
    auto* memo = b.Memo(master, QStringLiteral("M"), QString::fromUtf8(c.text), 0, 150);
    memo->DisplayFormat.Kind = frx::fkNumeric;
    memo->DisplayFormat.FormatStr = QStringLiteral("%g");
    ASSERT_TRUE(b.Prepare());
    EXPECT_EQ(b.TextsOf(0, QStringLiteral("M")), QStringList{QString::fromUtf8(c.printed)});
}

INSTANTIATE_TEST_SUITE_P(
    Memo, FormatTags,
    ::testing::Values(TagCase{"Numeric", "合计 [<d.\"n\"> #n%2.2f] 元", "合计 1234.50 元"},
                      TagCase{"NumericPicture", "[<d.\"n\"> * 2 #n#,##0.000]", "2,469.000"},
                      TagCase{"Chinese", "[<d.\"n\"> #ncn]", "壹仟贰佰叁拾肆元伍角"},
                      TagCase{"Date", "[EncodeDate(2024, 3, 5) #dyyyy年mm月dd日]", "2024年03月05日"},
                      TagCase{"Boolean", "[<d.\"n\"> > 1000 #b否,是]", "是"},
                      TagCase{"TwoExpressions", "[<d.\"n\"> #n%2.1f]/[<d.\"n\">]", "1234.5/1234.5"},
                      TagCase{"HashInsideQuotes", "['a #n' + 'b']", "a #nb"}),
    [](const auto& info) { return std::string(info.param.name); });
