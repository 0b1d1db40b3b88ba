// The standard functions of the script language beyond conversions: Format,
// text editing, checks, numbers, dates and arrays; and the procedures that
// change the variables they are given.
#include "tests/report/script/TestHost.h"

#include "report/engine/script/DateTimeSerial.h"
#include "report/engine/script/ScriptError.h"
#include "tests/report/script/ScriptExpect.h"

#include <gtest/gtest.h>
#include <cmath>

namespace jx::test {
namespace {

class ScriptLibraryTest : public ScriptEngineTest {};

TEST_F(ScriptLibraryTest, FunctionsGiveTheirResults) {
    const struct {
        const char* expression;
        Value expected;
    } cases[] = {
        {"Format('%d items', [3])", "3 items"},
        {"Format('%s=%5.2f|%-4s|%4d', ['x', 3.14159, 'ab', 42])", "x= 3.14|ab  |  42"},
        {"Format('%.3d %x %u', [7, 255, 9])", "007 FF 9"},
        {"Format('%n', [1234567.891])", "1,234,567.89"},
        {"Format('%e', [1234.5])", "1.23450000000000E+003"},
        {"Format('%g', [0.5])", "0.5"},
        {"Format('%1:s %0:s %s', ['a', 'b'])", "b a b"},
        {"Format('%*d|%.*f', [4, 7, 1, 2.25])", "   7|2.3"},
        {"Format('100%% %s', ['中文'])", "100% 中文"},
        {"Format('%.2s', ['abcdef'])", "ab"},
        {"Format('%d', [-9223372036854775807])", "-9223372036854775807"},
        {"StringReplace('a-b-c', '-', '+', [])", "a+b-c"},
        {"StringReplace('a-b-c', '-', '+', [rfReplaceAll])", "a+b+c"},
        {"StringReplace('aXbx', 'x', '_', [rfReplaceAll, rfIgnoreCase])", "a_b_"},
        {"NameCase('jOHN o''neil-smith')", "John O'Neil-Smith"},
        {"CompareText('abc', 'ABD') < 0", true},
        {"SameText('Abc', 'aBC')", true},
        {"CompareStr('a', 'a')", 0},
        {"QuotedStr('it''s')", "'it''s'"},
        {"DupeString('ab', 3)", "ababab"},
        {"IntToHex(255, 4)", "00FF"},
        {"StrToFloatDef('x', 1.5)", 1.5},
        {"ValidInt('12')", true},
        {"ValidInt('12.5')", false},
        {"ValidFloat('12.5')", true},
        {"ValidFloat('1,5')", false},
        {"ValidDate('2024-02-30')", false},
        {"ValidDate('2024-02-29')", true},
        {"Max(3, 7.5)", 7.5},
        {"Min('b', 'a')", "a"},
        {"Power(2, 10)", 1024.0},
        {"Round(Exp(Ln(10)) * 1000)", 10000},
        {"IsLeapYear(1900)", false},
        {"IsLeapYear(2000)", true},
        {"DaysInMonth(EncodeDate(2023, 2, 10))", 28},
        {"DaysInAMonth(2024, 2)", 29},
        {"DaysInAMonth(2024, 12)", 31},
        {"FormatDateTime('yyyy-mm-dd', IncMonth(EncodeDate(2024, 1, 31)))", "2024-02-29"},
        {"FormatDateTime('yyyy-mm-dd', IncMonth(EncodeDate(2024, 3, 15), -3))", "2023-12-15"},
        {"DayOfYear(EncodeDate(2024, 3, 1))", 61},
        {"FormatDateTime('hh:nn:ss.zzz', EncodeTime(13, 5, 9, 250))", "13:05:09.250"},
        {"FormatDateTime('h:nn', StrToTime('9:05'))", "9:05"},
        {"Length([1, 2, 3])", 3},
        {"VarIsArray(VarArrayCreate([0, 1], varVariant))", true},
        {"VarIsArray('x')", false},
        {"High('abc')", 3},
        {"Assigned(nil)", false},
        {"Assigned(1)", true},
        {"Succ(4)", 5},
        {"Pred(4)", 3},
        {"Odd(3)", true},
        {"Sqr(1.5)", 2.25},
        {"BoolToStr(True, True)", "True"},
        {"BoolToStr(False)", "0"},
        {"LeftStr('abcdef', 2)", "ab"},
        {"RightStr('abcdef', 2)", "ef"},
        {"MidStr('abcdef', 2, 3)", "bcd"},
        {"AnsiPos('c', 'abc')", 3},
        {"FormatMaskText('000-0000;0;_', '5551234')", "555-1234"},
        {"FormatMaskText('!(999) 000-0000;1;_', '(010) 555-1234')", "(010) 555-1234"},
        {"FormatMaskText('>LL-0000;0;_', 'ab12')", "AB-12__"},
        {"FormatMaskText('0000\\-00;0;*', '20241')", "2024-1*"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        ExpectValue([&] { return eval(c.expression); }, c.expected);
    }
}

TEST_F(ScriptLibraryTest, ProceduresChangeTheVariablesTheyAreGiven) {
    const struct {
        const char* script;
        Value expected;
    } cases[] = {
        {"var R: string; begin R := 'abcdef'; Delete(R, 2, 3) end.", "aef"},
        {"var R: string; begin R := 'abc'; Delete(R, 3, 10) end.", "ab"},
        {"var R: string; begin R := 'abc'; Delete(R, 0, 1) end.", "abc"},
        {"var R: string; begin R := 'ad'; Insert('bc', R, 2) end.", "abcd"},
        {"var R: string; begin R := 'ab'; Insert('!', R, 99) end.", "ab!"},
        {"var R: string; y, m, d: Integer; begin DecodeDate(EncodeDate(2024, 2, 29), y, m, d); R := Format('%d/%d/%d', [y, m, d]) end.", "2024/2/29"},
        {"var R: Integer; h, n, s, ms: Integer; begin DecodeTime(EncodeTime(13, 5, 9, 250), h, n, s, ms); R := ((h * 60 + n) * 60 + s) * 1000 + ms end.", 47109250},
        {"var R: string; a: array of string; begin SetLength(a, 2); a[0] := 'x'; SetLength(a, 3); a[2] := 'z'; R := a[0] + a[1] + a[2] end.", "xz"},
        {"var R: string; begin R := 'abcd'; SetLength(R, 2) end.", "ab"},
        {"var R: Boolean; s: Variant; begin s := [1]; Include(s, 2); Include(s, 1); Exclude(s, 1); R := s = [2] end.", true},
        {"var R: Integer; begin R := 1; Include(R, 4); Exclude(R, 1) end.", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ExpectValue([&] { return run(c.script); }, c.expected);
    }
}

TEST_F(ScriptLibraryTest, UnfittingArgumentsFail) {
    const struct {
        const char* expression;
        const char* detail;
    } cases[] = {
        {"Format('%d', [1.5])", "Format '%d' invalid or incompatible with argument"},
        {"Format('%s %s', ['a'])", "No argument for format '%s'"},
        {"Format('%d', ['x'])", "Format '%d' invalid or incompatible with argument"},
        {"Format('%', [1])", "Format '%' invalid or incompatible with argument"},
        {"DaysInAMonth(2024, 13)", "Invalid month 13"},
        {"EncodeTime(25, 0, 0, 0)", "Invalid argument to time encode"},
        {"Ln(0)", "Invalid floating point operation"},
        {"VarArrayCreate([5, 1], varInteger)", "VarArrayCreate: bounds 5..1 are not usable"},
        {"VarArrayCreate([1], varInteger)", "VarArrayCreate needs the bounds [low, high]"},
        {"Low(5)", "Integer 5 is not an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(FailureOf([&] { eval(c.expression); }).detail(), QString::fromUtf8(c.detail));
    }
}

} // namespace
} // namespace jx::test
