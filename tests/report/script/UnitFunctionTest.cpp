// Functions templates call from the Delphi units beyond the engine's own
// list: dates (IncDay, DaysBetween, StartOfTheMonth...), text (PosEx,
// ContainsText...), rounding to a decimal place, more maths, conversions
// that may fail quietly, variant arrays, MessageDlg and RaiseException.
#include "tests/report/script/TestHost.h"

#include "report/engine/script/ScriptError.h"
#include "tests/report/script/ScriptExpect.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

constexpr qint64 mrOk = 1, mrCancel = 2;

class UnitFunctions : public ScriptEngineTest {};

TEST_F(UnitFunctions, GiveTheirResults) {
    const struct {
        const char* expression;
        Value expected;
    } cases[] = {
        // Dates (the test clock stands at 2024-03-09 14:05:30.250).
        {"FormatDateTime('yyyy-mm-dd', IncDay(EncodeDate(2024, 2, 28)))", "2024-02-29"},
        {"FormatDateTime('yyyy-mm-dd', IncDay(EncodeDate(2024, 3, 1), -1))", "2024-02-29"},
        {"FormatDateTime('yyyy-mm-dd', IncWeek(EncodeDate(2024, 12, 30), 1))", "2025-01-06"},
        {"FormatDateTime('yyyy-mm-dd', IncYear(EncodeDate(2024, 2, 29)))", "2025-02-28"},
        {"FormatDateTime('hh:nn', IncHour(EncodeDate(2024, 1, 1), 25))", "01:00"},
        {"FormatDateTime('hh:nn:ss', IncMinute(Now, 60))", "15:05:30"},
        {"FormatDateTime('ss', IncSecond(Now, -31))", "59"},
        {"DaysBetween(EncodeDate(2024, 3, 1), EncodeDate(2024, 2, 1))", 29},
        {"DaysBetween(EncodeDate(2024, 2, 1), EncodeDateTime(2024, 3, 1, 23, 0, 0, 0))", 29},
        {"WeeksBetween(EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 15))", 2},
        {"MonthsBetween(EncodeDate(2024, 1, 31), EncodeDate(2024, 3, 1))", 0},
        {"MonthsBetween(EncodeDate(2024, 1, 1), EncodeDate(2024, 3, 1))", 1},
        {"YearsBetween(EncodeDate(2000, 2, 29), EncodeDate(2024, 2, 29))", 24},
        {"HoursBetween(Now, IncMinute(Now, 179))", 2},
        {"MinutesBetween(EncodeTime(8, 0, 0, 0), EncodeTime(9, 30, 0, 0))", 90},
        {"SecondsBetween(EncodeTime(8, 0, 0, 0), EncodeTime(8, 0, 1, 0))", 1},
        {"FormatDateTime('yyyy-mm-dd hh:nn', DateOf(Now))", "2024-03-09 00:00"},
        {"FormatDateTime('hh:nn:ss', TimeOf(Now))", "14:05:30"},
        {"HourOf(Now) * 10000 + MinuteOf(Now) * 100 + SecondOf(Now)", 140530},
        {"MilliSecondOf(Now)", 250},
        {"DayOfTheWeek(EncodeDate(2024, 3, 10))", 7},
        {"DayOfWeek(EncodeDate(2024, 3, 10))", 1},
        {"WeekOf(EncodeDate(2024, 12, 30))", 1},
        {"FormatDateTime('yyyy-mm-dd', StartOfTheMonth(Now))", "2024-03-01"},
        {"FormatDateTime('yyyy-mm-dd hh:nn:ss', EndOfTheMonth(EncodeDate(2023, 2, 5)))", "2023-02-28 23:59:59"},
        {"FormatDateTime('yyyy-mm-dd', StartOfTheYear(Now)) + ' ' + FormatDateTime('mm-dd', EndOfTheYear(Now))", "2024-01-01 12-31"},
        {"FormatDateTime('hh:nn', StartOfTheDay(Now)) + FormatDateTime('hh:nn', EndOfTheDay(Now))", "00:0023:59"},
        {"FormatDateTime('yyyy-mm-dd hh:nn:ss.zzz', EncodeDateTime(2024, 5, 6, 7, 8, 9, 10))", "2024-05-06 07:08:09.010"},
        {"FormatDateTime('yyyy-mm-dd', StrToDateDef('bad', EncodeDate(2020, 1, 2)))", "2020-01-02"},
        // Text.
        {"PosEx('a', 'banana', 3)", 4},
        {"PosEx('a', 'banana', 7)", 0},
        {"PosEx('', 'banana')", 0},
        {"LastDelimiter('/\\', 'C:\\dir/sub\\file.txt')", 11},
        {"LastDelimiter('.', 'none')", 0},
        {"StringOfChar('-', 5)", "-----"},
        {"StringOfChar('*', 0)", ""},
        {"ReverseString('上海abc')", "cba海上"},
        {"ContainsText('总计金额', '金额')", true},
        {"ContainsText('Total', 'TAL')", true},
        {"AnsiContainsStr('Total', 'TAL')", false},
        {"StartsText('ab', 'ABC')", true},
        {"StartsStr('ab', 'ABC')", false},
        {"EndsText('.FR3', 'a.fr3')", true},
        {"AnsiEndsStr('x', 'abc')", false},
        {"ReplaceText('aXbx', 'x', '-')", "a-b-"},
        {"AnsiReplaceStr('a.b.c', '.', '')", "abc"},
        {"AnsiQuotedStr('it\"s', '\"')", "\"it\"\"s\""},
        {"WideUpperCase('abc')", "ABC"},
        // Numbers and conversions.
        {"RoundTo(1234.567, -2)", 1234.57},
        {"RoundTo(2.5, 0)", 2.0},
        {"RoundTo(1250, 2)", 1200.0},
        {"SimpleRoundTo(1.005)", 1.01},
        {"SimpleRoundTo(2.675, -2)", 2.68},
        {"SimpleRoundTo(-2.5, 0)", -3.0},
        {"Ceil(1.2)", 2},
        {"Ceil(-1.2)", -1},
        {"Floor(-1.2)", -2},
        {"Floor(3)", 3},
        {"Round(Tan(Pi / 4) * 1000)", 1000},
        {"Round(ArcSin(1) * 2 / Pi)", 1},
        {"Round(ArcCos(0) * 2 / Pi)", 1},
        {"Log10(1000)", 3.0},
        {"Log2(8)", 3.0},
        {"Round(LogN(3, 81))", 4},
        {"IntPower(2, -2)", 0.25},
        {"Sign(-0.5)", -1},
        {"Sign(0)", 0},
        {"Random(1)", 0},
        {"(Random >= 0) and (Random < 1)", true},
        {"StrToBool('true')", true},
        {"StrToBool('0')", false},
        {"StrToBoolDef('maybe', True)", true},
        {"StrToInt64('9000000000')", qint64(9000000000)},
        {"StrToInt64Def('x', -1)", -1},
        {"StrToCurr('12.50')", 12.5},
        {"FormatCurr('#,##0.00', 1234.5)", "1,234.50"},
        {"CurrToStr(2.5)", "2.5"},
        {"DaysInMonth(2024, 2)", 29},
        {"DaysInMonth(EncodeDate(2023, 2, 1))", 28},
        {"Copy('abcdef', 3, MaxInt)", "cdef"},
        {"'a' + sLineBreak + 'b'", "a\r\nb"},
        {"VarArrayOf(['x', 2])[1]", 2},
        {"Length(VarArrayOf([1, 2, 3]))", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        ExpectValue([&] { return eval(c.expression); }, c.expected);
    }
}

TEST_F(UnitFunctions, TryConversionsChangeTheirVariableOnlyOnSuccess) {
    const struct {
        const char* script;
        Value expected;
    } cases[] = {
        {"var R: string; i: Integer; begin i := 7; if TryStrToInt('42', i) then R := IntToStr(i) end.", "42"},
        {"var R: string; i: Integer; begin i := 7; R := BoolToStr(TryStrToInt('4x', i), True) + IntToStr(i) end.", "False7"},
        {"var R: Double; begin R := 1; TryStrToFloat('2.5', R) end.", 2.5},
        {"var R: Double; begin R := 1; TryStrToFloat('', R) end.", 1.0},
        {"var R: string; d: TDateTime; begin if TryStrToDate('2024-02-29', d) then R := FormatDateTime('dd.mm', d) end.", "29.02"},
        {"var R: string; begin try RaiseException('库存不足'); R := 'not here' except R := ExceptionMessage end end.", "库存不足"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ExpectValue([&] { return run(c.script); }, c.expected);
    }
}

TEST_F(UnitFunctions, MessageDlgAsksWithTheButtonsGivenAndAnswersTheModalResult) {
    const struct {
        const char* expression;
        desktop::Answer answer;
        desktop::Icon icon;
        desktop::Buttons buttons;
        Value expected;
    } cases[] = {
        {"MessageDlg('打印明细？', mtConfirmation, [mbYes, mbNo], 0) = mrYes", desktop::Answer::Yes, desktop::Icon::Question,
         desktop::Buttons::YesNo, true},
        {"MessageDlg('打印明细？', mtConfirmation, [mbYes, mbNo, mbCancel], 0)", desktop::Answer::Cancel,
         desktop::Icon::Question, desktop::Buttons::YesNoCancel, mrCancel},
        {"MessageDlg('注意', mtWarning, [mbOK, mbCancel], 0)", desktop::Answer::Ok, desktop::Icon::Warning,
         desktop::Buttons::OkCancel, mrOk},
        {"MessageDlg('出错', mtError, [mbOK], 0)", desktop::Answer::Ok, desktop::Icon::Error, desktop::Buttons::Ok, mrOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        RecordedBoxes boxes;
        boxes.recorder->answerWith(c.answer);
        ExpectValue([&] { return eval(c.expression); }, c.expected);
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].icon, c.icon);
        EXPECT_EQ(boxes.shown()[0].buttons, c.buttons);
        EXPECT_EQ(boxes.shown()[0].text.left(2), QString::fromUtf8(c.expression).mid(12, 2));
    }
}

TEST_F(UnitFunctions, BadArgumentsFailAtTheirPlace) {
    const struct {
        const char* expression;
        const char* detail;
    } cases[] = {
        {"ArcSin(2)", "Invalid floating point operation"},
        {"Log10(0)", "Invalid floating point operation"},
        {"Ceil(1e300)", "Could not convert 1E300 to Integer"},
        {"RoundTo(1, 30)", "Rounding digits must lie in -20..20"},
        {"StrToBool('maybe')", "'maybe' is not a valid boolean value"},
        {"StringOfChar('x', 100000000)", "StringOfChar: the result would be too long"},
        {"EncodeDateTime(2024, 2, 30, 0, 0, 0, 0)", "Invalid argument to date encode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        const script::ScriptError e = FailureOf([&] { eval(c.expression); });
        EXPECT_EQ(e.detail(), QString::fromUtf8(c.detail));
    }
}

} // namespace
} // namespace jx::test
