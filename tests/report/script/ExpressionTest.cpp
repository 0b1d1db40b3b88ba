// Expression values: types, precedence, conversions, built-in functions,
// field and variable references, system variables and report objects.
#include "tests/report/script/TestHost.h"

#include "report/engine/script/DateTimeSerial.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

using script::ScriptEngine;
using script::SystemVariable;
using script::ValueType;

struct Case {
    const char* text;
    Value expected;
};

class ScriptExpressionTest : public ::testing::Test {
protected:
    ScriptExpressionTest() {
        host.table(QStringLiteral("Orders"), {QStringLiteral("Qty"), QStringLiteral("Price"), QStringLiteral("Name"), QStringLiteral("Note")},
                   {{qint64(3), 2.5, QStringLiteral("Pen"), Value()}, {qint64(10), 0.1, QStringLiteral("Ink"), QStringLiteral("n")}});
        host.table(QStringLiteral("明细"), {QStringLiteral("金额"), QStringLiteral("品名")}, {{1234.5, QStringLiteral("纸张")}});
        host.variables = {{QStringLiteral("Rate"), 0.5}, {QStringLiteral("Title"), QStringLiteral("报表")}};
        host.system = {{SystemVariable::Page, qint64(2)},  {SystemVariable::PageNumber, qint64(2)},
                       {SystemVariable::TotalPages, qint64(5)}, {SystemVariable::Line, qint64(3)},
                       {SystemVariable::LineNumber, qint64(13)}};
        TestMemo* memo = host.memo(QStringLiteral("Memo1"));
        memo->text = QStringLiteral("hello");
        memo->tag = 7;
    }

    void check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            try {
                EXPECT_EQ(engine.evaluate(QString::fromUtf8(c.text)), c.expected);
            } catch (const Exception& e) {
                ADD_FAILURE() << e.message().toStdString();
            }
        }
    }

    TestHost host;
    ScriptEngine engine{&host};
};

TEST_F(ScriptExpressionTest, ArithmeticFollowsPascalTypesAndPrecedence) {
    check({
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"2 - 3 - 4", -5},
        {"-2 * -3", 6},
        {"7 / 2", 3.5},
        {"6 / 3", 2.0},
        {"7 div 2", 3},
        {"-7 div 2", -3},
        {"7 mod 3", 1},
        {"-7 mod 3", -1},
        {"7.6 div 2", 4},
        {"1.5 + 1", 2.5},
        {"$FF + 1", 256},
        {"1E3", 1000.0},
        {"2.5E-1 * 4", 1.0},
        {"9223372036854775807 + 1", 9223372036854775808.0},
        {"1 shl 4", 16},
        {"256 shr 4", 16},
        {"6 and 3", 2},
        {"6 or 3", 7},
        {"6 xor 3", 5},
        {"not 5", -6},
        {"+4", 4},
    });
}

TEST_F(ScriptExpressionTest, ComparisonsAndBooleans) {
    check({
        {"1 < 2", true},
        {"2 <= 2", true},
        {"3 >= 4", false},
        {"1 <> 1.0", false},
        {"1 + 2 = 3", true},
        {"'a' < 'b'", true},
        {"'a' = 'A'", false},
        {"'10' = 10", true},
        {"'9' < 10", true},
        {"True and False", false},
        {"True or False", true},
        {"True xor True", false},
        {"not True", false},
        {"(1 < 2) and (2 < 3)", true},
        {"not (1 > 2) or False", true},
        {"true = TRUE", true},
        // the right side is not evaluated once the left side decides
        {"True or (1 / 0 = 1)", true},
        {"False and (1 / 0 = 1)", false},
    });
}

TEST_F(ScriptExpressionTest, TextLiteralsAndJoining) {
    check({
        {"'abc' + 'def'", "abcdef"},
        {"'it''s'", "it's"},
        {"'a'#13#10'b'", "a\r\nb"},
        {"#$41#66", "AB"},
        {"''", ""},
        {"'合计：' + '100'", "合计：100"},
        {"'5' + 3", 8},
        {"3 + '2.5'", 5.5},
        {"'x' + IntToStr(1 + 1)", "x2"},
    });
}

TEST_F(ScriptExpressionTest, NullSpreadsThroughArithmeticAndReadsEmptyInText) {
    check({
        {"Null + 1", Value()},
        {"2 * Null", Value()},
        {"Null + 'x'", "x"},
        {"'x' + Null", "x"},
        {"Null = Null", true},
        {"Null = 0", false},
        {"Null < 0", true},
        {"IntToStr(Length(VarToStr(Null)))", "0"},
        {"VarIsNull(<Orders.\"Note\">)", true},
    });
}

TEST_F(ScriptExpressionTest, BuiltInFunctions) {
    check({
        {"IntToStr(42)", "42"},
        {"IntToStr(2.5)", "2"},
        {"IntToStr(3.5)", "4"},
        {"FloatToStr(0.1 + 0.2)", "0.3"},
        {"FloatToStr(1 / 3)", "0.333333333333333"},
        {"FloatToStr(100)", "100"},
        {"FloatToStr(1E20)", "1E20"},
        {"FloatToStr(0.00001)", "1E-5"},
        {"FloatToStr(-2.5)", "-2.5"},
        {"StrToInt(' 42 ')", 42},
        {"StrToInt('-$10')", -16},
        {"StrToIntDef('x', 7)", 7},
        {"StrToFloat('3.25')", 3.25},
        {"StrToFloat('-1e2')", -100.0},
        {"FormatFloat('#,##0.00', 1234567.891)", "1,234,567.89"},
        {"FormatFloat('0.00', 0.125)", "0.13"},
        {"Copy('abcdef', 2, 3)", "bcd"},
        {"Copy('abc', 0, 2)", "ab"},
        {"Copy('abc', 5, 1)", ""},
        {"Copy('abc', 2, 100)", "bc"},
        {"Copy('abcdef', 3)", "cdef"},
        {"Copy('中文字符', 2, 2)", "文字"},
        {"Pos('c', 'abcabc')", 3},
        {"Pos('z', 'abc')", 0},
        {"Pos('', 'abc')", 0},
        {"Length('中文')", 2},
        {"Length(12345)", 5},
        {"Trim('  x y  ')", "x y"},
        {"TrimLeft('  x ')", "x "},
        {"TrimRight('  x ')", "  x"},
        {"UpperCase('abc中')", "ABC中"},
        {"LowerCase('ABC')", "abc"},
        {"inttostr(5) + UPPERCASE('x')", "5X"},
        {"IIF(1 > 0, 'yes', 'no')", "yes"},
        {"IIF(1 > 0, 'yes', 1 / 0)", "yes"},
        {"IIF('False', 1, 2)", 2},
        {"Round(2.5)", 2},
        {"Round(3.5)", 4},
        {"Trunc(-2.7)", -2},
        {"Abs(-3)", 3},
        {"Chr(65) + Chr($4E2D)", "A中"},
        {"Ord('A')", 65},
        {"Integer('12') + 1", 13},
        {"String(12) + 'a'", "12a"},
        {"Double(3)", 3.0},
        {"Boolean(1)", true},
    });
}

TEST_F(ScriptExpressionTest, DatesUseTheHostClock) {
    check({
        {"FormatDateTime('yyyy-mm-dd hh:nn:ss', Now)", "2024-03-09 14:05:30"},
        {"FormatDateTime('yyyy/mm/dd', Date)", "2024/03/09"},
        {"FormatDateTime('hh:nn:ss.zzz', Time)", "14:05:30.250"},
        {"DateToStr(Date)", "2024/3/9"},
        {"TimeToStr(Time)", "14:05:30"},
        {"DateTimeToStr(Now)", "2024/3/9 14:05:30"},
        {"DateToStr(Date + 1)", "2024/3/10"},
        {"DateToStr(Date - 9)", "2024/2/29"},
        {"Date + 1 > Now", true},
        {"Now - Date > 0.58", true},
        {"YearOf(Now) * 100 + MonthOf(Now)", 202403},
        {"DayOfWeek(Date)", 7},
        {"DateToStr(EncodeDate(2000, 1, 31))", "2000/1/31"},
        {"FormatDateTime('yyyy年m月d日', StrToDate('2023-12-01'))", "2023年12月1日"},
        {"<Date> = Date", true},
    });
    EXPECT_EQ(engine.evaluate(QStringLiteral("Date")).type(), ValueType::DateTime);
    EXPECT_EQ(engine.evaluate(QStringLiteral("Date")).asDouble(), 45360.0);
    EXPECT_EQ(engine.evaluate(QStringLiteral("Date + 1")).type(), ValueType::DateTime);
    EXPECT_EQ(engine.evaluate(QStringLiteral("(Date + 1) - Date")), Value(1.0));
}

TEST_F(ScriptExpressionTest, FieldsVariablesAndSystemVariables) {
    check({
        {"<Orders.\"Qty\"> * <Orders.\"Price\">", 7.5},
        {"Orders.\"Name\" + '!'", "Pen!"},
        {"<orders.\"NAME\">", "Pen"},
        {"< Orders.\"Qty\" > + 1", 4},
        {"<明细.\"金额\"> * 2", 2469.0},
        {"明细.\"品名\"", "纸张"},
        {"<Rate> * 2", 1.0},
        {"Rate * 4", 2.0},
        {"<Title> + title", "报表报表"},
        {"<Page#>", 2},
        {"Page", 2},
        {"'第' + IntToStr(<Page#>) + '页 共' + IntToStr(<TotalPages#>) + '页'", "第2页 共5页"},
        {"TotalPages", 5},
        {"Line", 3},
        {"Line#", 13},
        {"<Line#> - Line", 10},
        {"Memo1.Text", "hello"},
        {"memo1.tag + 1", 8},
        {"Memo1.Caption", "caption of Memo1"},
        {"Memo1.HAlign", 0},
        {"Memo1.Visible and True", true},
        {"Memo1.Join('a', 5)", "a5"},
    });
}

TEST_F(ScriptExpressionTest, OneCompiledExpressionFollowsTheRecords) {
    auto expression = engine.compileExpression(
        QStringLiteral("<Orders.\"Qty\"> * <Orders.\"Price\"> + StrToFloat(IntToStr(<Orders.\"Qty\">))"));
    host.tables[0].current = 0;
    EXPECT_EQ(engine.evaluate(*expression), Value(3 * 2.5 + 3));
    host.tables[0].current = 1;
    EXPECT_EQ(engine.evaluate(*expression), Value(10 * 0.1 + 10));
}

TEST_F(ScriptExpressionTest, ReferencesResolveOncePerBinding) {
    auto expression = engine.compileExpression(QStringLiteral("<Orders.\"Qty\"> + <Orders.\"Qty\"> * 0"));
    for (int i = 0; i < 50; ++i) {
        host.tables[0].current = i % 2;
        engine.evaluate(*expression);
    }
    EXPECT_EQ(host.fieldLookups, 2); // one per reference
    // The data set is replaced: the same expression finds the new one.
    host.tables[0] = {QStringLiteral("Orders"), {QStringLiteral("Other"), QStringLiteral("Qty")}, {{Value(), qint64(40)}}, 0};
    engine.rebind();
    EXPECT_EQ(engine.evaluate(*expression), Value(40));
    EXPECT_EQ(host.fieldLookups, 4);
}

TEST_F(ScriptExpressionTest, EvaluateByTextCompilesOnce) {
    for (int i = 0; i < 5; ++i) EXPECT_EQ(engine.evaluate(QStringLiteral("Rate + 1")), Value(1.5));
    EXPECT_EQ(host.variableLookups, 2); // naming it while compiling, then its slot once
    host.variables[0].second = 2.0;
    EXPECT_EQ(engine.evaluate(QStringLiteral("Rate + 1")), Value(3.0));
}

TEST_F(ScriptExpressionTest, ConstantPartsAreFoldedWhileCompiling) {
    auto folded = engine.compileExpression(QStringLiteral("'a' + 'b' + IntToStr(1)"));
    auto constant = engine.compileExpression(QStringLiteral("(2 + 3) * 4"));
    ASSERT_NE(constant->constant(), nullptr);
    EXPECT_EQ(*constant->constant(), Value(20));
    EXPECT_EQ(folded->constant(), nullptr);
    EXPECT_EQ(engine.evaluate(*folded), Value("ab1"));
}

TEST(ScriptDateTimeSerialTest, SerialsCountDaysFromTheEpoch) {
    using script::decodeSerial;
    using script::encodeDateTime;
    EXPECT_EQ(encodeDateTime(QDate(1899, 12, 30), QTime(0, 0)), 0.0);
    EXPECT_EQ(encodeDateTime(QDate(1900, 1, 1), QTime(12, 0)), 2.5);
    EXPECT_EQ(encodeDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25);
    const auto p = decodeSerial(-1.25);
    EXPECT_EQ(QDate(p.year, p.month, p.day), QDate(1899, 12, 29));
    EXPECT_EQ(p.hour, 6);
    const auto q = decodeSerial(45360.9999999999);
    EXPECT_EQ(QDate(q.year, q.month, q.day), QDate(2024, 3, 10)); // rounds to the next midnight
    EXPECT_EQ(q.hour, 0);
}

} // namespace
} // namespace jx::test
