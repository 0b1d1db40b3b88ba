// The constructs report scripts are written with: sets and 'in', arrays,
// with, try..except/finally and raise, case, members of object parts, and
// the loops staying inside the step budget.
#include "tests/report/script/TestHost.h"

#include "report/engine/script/ScriptError.h"
#include "tests/report/script/ScriptExpect.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

using script::ScriptEngine;
using script::ScriptError;

struct Case {
    const char* script;
    Value expected;
};

class ScriptConstructTest : public ::testing::Test {
protected:
    void SetUp() override {
        memo = host.memo(QStringLiteral("Memo1"));
        memo->text = QStringLiteral("abc");
        host.memo(QStringLiteral("Memo2"));
    }

    Value run(const QString& script) {
        memo->text = QStringLiteral("abc");
        memo->tag = 0;
        memo->lines.clear();
        engine.compile(script);
        engine.runMain();
        return engine.globalValue(QStringLiteral("R"));
    }

    void check(const Case* cases, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            SCOPED_TRACE(cases[i].script);
            ExpectValue([&] { return run(QString::fromUtf8(cases[i].script)); }, cases[i].expected);
        }
    }
    template <size_t N>
    void check(const Case (&cases)[N]) {
        check(cases, N);
    }

    // The failure of a script: its detail and place.
    ScriptError failure(const QString& script) {
        return FailureOf([&] { run(script); });
    }

    TestHost host;
    ScriptEngine engine{&host};
    TestMemo* memo = nullptr;
};

TEST_F(ScriptConstructTest, SetsAndIn) {
    check({
        {"var R: Boolean; begin R := 3 in [1, 2, 3] end.", true},
        {"var R: Boolean; begin R := 4 in [1, 2, 3] end.", false},
        {"var R: Boolean; begin R := 7 in [1, 5..9] end.", true},
        {"var R: Boolean; begin R := 'b' in ['a', 'b'] end.", true},
        {"var R: Boolean; x: Integer; begin x := 2; R := not (x in []) end.", true},
        {"var R: Integer; begin R := [1, 4] end.", 5},
        {"var R: Boolean; begin R := [1, 2] + [3] = [3, 2, 1] end.", true},
        {"var R: Boolean; begin R := [1, 2, 3] - [2] = [1, 3] end.", true},
        {"var R: Boolean; begin R := [1, 2, 3] * [2, 5] = [2] end.", true},
        {"var R: Boolean; s: Variant; begin s := [haLeft, haCenter]; R := haCenter in s end.", true},
        // flags read from a property: every bit of the element set
        {"var R: Boolean; begin R := 4 in 6 end.", true},
        {"var R: Boolean; begin R := 1 in 6 end.", false},
        {"var R: string; i: Integer; begin for i := 1 to 6 do if i in [2, 4..5] then R := R + IntToStr(i) end.", "245"},
    });
}

TEST_F(ScriptConstructTest, Arrays) {
    check({
        {"var R: Integer; a: array[0..9] of Integer; i: Integer;"
         "begin for i := 0 to 9 do a[i] := i * i; R := a[3] + a[9] end.", 90},
        {"var R: Integer; a: array[1..3] of Integer; begin R := a[2] end.", 0},
        {"var R: string; a: array[1..2, 1..3] of string;"
         "begin a[2, 3] := 'x'; a[1][1] := 'y'; R := a[1, 1] + a[2][3] + a[2, 1] end.", "yx"},
        {"var R: Integer; a, b: array[0..2] of Integer; begin a[0] := 1; b := a; b[0] := 5; R := a[0] * 10 + b[0] end.", 15},
        {"var R: Variant; a: Variant; begin a := VarArrayCreate([0, 4], varVariant); a[4] := 'last'; R := a[4] end.", "last"},
        {"var R: Integer; a: Variant; begin a := VarArrayCreate([2, 6], varInteger); R := VarArrayHighBound(a, 1) * 10 + VarArrayLowBound(a, 1) end.", 62},
        {"var R: Integer; a: array of Integer; begin SetLength(a, 3); a[2] := 7; R := Length(a) * 10 + a[2] end.", 37},
        {"var R: Integer; a: array[5..7] of Integer; begin R := Low(a) * 10 + High(a) end.", 57},
        {"var R: string; s: string; begin s := 'abc'; s[2] := 'X'; R := s + s[1] end.", "aXca"},
        {"var R: Integer; a: array[0..1] of Integer; begin a[1] := '12'; R := a[1] + 1 end.", 13},
        {"var R: Integer; a: array of Integer; begin a := [4, 5, 6]; R := a[1] end.", 5},
        {"function Sum(a: array of Integer): Integer; var i: Integer; begin for i := 0 to High(a) do Result := Result + a[i] end;"
         "var R: Integer; begin R := Sum([1, 2, 3]) end.", 6},
        {"procedure Fill(var a: array of Integer); begin a[0] := 9 end;"
         "var R: Integer; a: array[0..0] of Integer; begin Fill(a); R := a[0] end.", 9},
        {"var R: Integer; procedure P; var a: array[0..1] of Integer; begin a[0] := a[0] + 1; R := R + a[0] end;"
         "begin P; P end.", 2},
        // An array replaced by one of its own elements.
        {"var R: Integer; a: array[0..1] of Variant; b: Variant;"
         "begin b := VarArrayCreate([0, 1], varVariant); b[1] := 7; a[0] := b; a := a[0]; R := a[1] end.", 7},
        {"var R: Integer; a: Variant; begin a := VarArrayCreate([0, 0], varVariant); a[0] := [5, 6]; a := a[0]; R := Length(a) end.", 2},
    });
}

TEST_F(ScriptConstructTest, WithStatements) {
    check({
        {"var R: string; begin with Memo1 do begin Text := Text + 'd'; Tag := 3 end; R := Memo1.Text + IntToStr(Memo1.Tag) end.", "abcd3"},
        {"var R: string; begin with Memo1, Memo2 do Text := 'two'; R := Memo1.Text + '/' + Memo2.Text end.", "abc/two"},
        {"var R: string; begin with Memo1 do R := Join('n', 5) end.", "n5"},
        {"var R: string; begin with Memo1 do Clear; R := '[' + Memo1.Text + ']' end.", "[]"},
        // A script variable of the same name as a member: the member wins inside.
        {"var R: string; Caption: string; begin Caption := 'mine'; with Memo1 do R := Caption end.", "caption of Memo1"},
        {"var R: string; m: Variant; begin m := Memo2; with m do Text := 'by variable'; R := Memo2.Text end.", "by variable"},
        // An inner object known only when run hides the members of an outer one.
        {"var R: string; m: Variant; begin m := Memo2; with Memo1 do with m do Text := 'inner'; R := Memo1.Text + '/' + Memo2.Text end.",
         "abc/inner"},
        {"var R: Integer; procedure P; var i: Integer; begin with Memo1 do for i := 1 to 3 do Tag := Tag + i end;"
         "begin P; P; R := Memo1.Tag end.", 12},
    });
}

TEST_F(ScriptConstructTest, ObjectMembersTakeListsIndexesAndStandForMethods) {
    check({
        {"var R: string; begin R := Memo1.Joined([1, 'a', 2.5]) end.", "1,a,2.5"},
        {"var R: string; a: array[0..1] of string; begin a[0] := 'x'; a[1] := 'y'; R := Memo1.Joined(a) end.", "x,y"},
        {"var R: string; begin Memo1.Lines[2] := 'third'; R := Memo1.Lines[2] + IntToStr(Memo1.LineCount) end.", "third3"},
        // A method without arguments read like a property.
        {"var R: Integer; begin Memo1.Lines[0] := 'a'; R := Memo1.LineCount end.", 1},
        {"var R: string; begin with Memo1 do Lines[0] := 'w'; R := Memo1.Lines[0] end.", "w"},
    });
}

TEST_F(ScriptConstructTest, ObjectsNamedLikeBuiltInsAreTheObjectsWhereNotCalled) {
    host.memo(QStringLiteral("Odd"));
    host.memo(QStringLiteral("Date"));
    check({
        {"var R: string; begin Odd.Text := 'o'; Date.Text := 'd'; R := Odd.Text + Date.Text + IntToStr(Ord(Odd(3))) end.", "od1"},
        {"var R: Boolean; begin R := Date > 0 end.", true},
        {"var R: Boolean; begin with Odd do Visible := False; R := Odd.Visible end.", false},
    });
}

TEST_F(ScriptConstructTest, ClassChecksAndCasts) {
    check({
        {"var R: Boolean; begin R := Memo1 is TestMemo end.", true},
        {"var R: Boolean; begin R := Memo1 is QObject end.", true},
        {"var R: Boolean; begin R := Memo1 is TfrxBand end.", false},
        {"var R: Boolean; m: Variant; begin m := nil; R := m is TestMemo end.", false},
        {"var R: string; begin R := (Memo1 as TestMemo).Text end.", "abc"},
        {"var R: string; s: Variant; begin s := Memo2; if s is TestMemo then R := 'memo' else R := 'other' end.", "memo"},
    });
    const ScriptError e = failure(QStringLiteral("var R: string;\nbegin\n  R := (Memo1 as TfrxBand).Text\nend."));
    EXPECT_EQ(e.detail(), QStringLiteral("Invalid class typecast: Memo1 (jx::test::TestMemo) is not a TfrxBand"));
    EXPECT_EQ(e.line(), 3);
    EXPECT_EQ(e.column(), 15);
}

TEST_F(ScriptConstructTest, TryExceptFinallyAndRaise) {
    check({
        {"var R: string; begin try R := 'a'; R := R + IntToStr(1 div 0); R := 'not here' except R := R + '!' end end.", "a!"},
        {"var R: string; begin try StrToInt('x') except R := ExceptionMessage end end.", "'x' is not a valid integer value"},
        {"var R: string; begin try raise Exception.Create('own') except R := ExceptionMessage end end.", "own"},
        {"var R: string; begin try raise 'plain' except R := ExceptionMessage end end.", "plain"},
        {"var R: string; begin try try R := 'a' finally R := R + 'f' end except R := 'x' end end.", "af"},
        {"var R: string; begin try try raise 'in' finally R := 'f' end except R := R + ExceptionMessage end end.", "fin"},
        {"var R: string; begin try try raise 'first' except raise end except R := 'again: ' + ExceptionMessage end end.", "again: first"},
        {"var R: string; begin try try raise 'inner' except raise 'outer' end except R := ExceptionMessage end end.", "outer"},
        {"var R: Integer; i: Integer; begin for i := 1 to 5 do try if i = 3 then Break finally R := R + 1 end end.", 3},
        {"var R: string; function F: string; begin try Result := 'body'; Exit finally Result := Result + '+finally' end end;"
         "begin R := F end.", "body+finally"},
        {"var R: string; begin try Memo1.Nothing := 1 except R := ExceptionMessage end end.",
         "Unknown property 'Nothing' of Memo1 (jx::test::TestMemo)"},
        {"var R: string; begin try except end; R := 'empty parts' end.", "empty parts"},
        {"var R: string; begin try raise 'boom' except on E: Exception do R := E.Message + '/' + E.ClassName end end.", "boom/Exception"},
        {"var R: string; begin try StrToInt('x') except on EConvertError do R := 'converted'; else R := 'other' end end.", "converted"},
        {"var R: string; procedure P; begin try raise 'p' except on E: Exception do begin R := E.Message; R := R + '!' end end end;"
         "begin P end.", "p!"},
        {"var R: Variant; begin try raise 'gone' except on E: Exception do R := E end; R := R = nil end.", true},
    });
    const ScriptError e = failure(QStringLiteral("var R: Integer;\nbegin\n  raise 'stopped here'\nend."));
    EXPECT_EQ(e.detail(), QStringLiteral("stopped here"));
    EXPECT_EQ(e.line(), 3);
    EXPECT_EQ(e.column(), 3);
}

TEST_F(ScriptConstructTest, CaseLabels) {
    check({
        {"var R: string; s: string; begin s := 'beta'; case s of 'alpha': R := 'a'; 'beta', 'gamma': R := 'b' end end.", "b"},
        {"var R: string; begin case 'm' of 'a'..'k': R := 'first'; 'l'..'z': R := 'second' end end.", "second"},
        {"var R: Integer; begin case 15 of 1..9: R := 1; 10..19, 30: R := 2 else R := 3 end end.", 2},
        {"var R: Integer; begin case 30 of 1..9: R := 1; 10..19, 30: R := 2 else R := 3 end end.", 2},
        {"var R: Integer; begin case 31 of 1..9: R := 1; 10..19, 30: R := 2 else begin R := 3; R := R * 2 end end end.", 6},
    });
}

TEST_F(ScriptConstructTest, LoopsInsideNewConstructsKeepTheBudget) {
    engine.setStepBudget(10'000);
    const char* scripts[] = {
        "var R: Integer; begin try while True do R := R + 1 except R := -1 end end.",
        "var R: Integer; begin try while True do R := R + 1 finally R := -1 end end.",
        "var R: Integer; begin with Memo1 do while True do Tag := Tag + 1 end.",
        "var R: Integer; a: array[0..1] of Integer; begin repeat a[0] := a[0] + 1 until False end.",
        "var R: Integer; begin while True do try raise 'x' except end end.",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        const ScriptError e = failure(QString::fromUtf8(script));
        EXPECT_TRUE(e.detail().startsWith(QStringLiteral("Script stopped: more than 10000"))) << e.detail().toStdString();
    }
}

TEST_F(ScriptConstructTest, MistakesFailWithTheirPlace) {
    const struct {
        const char* script;
        const char* detail;
        int line, column;
    } cases[] = {
        {"var R: Integer;\nbegin\n  R := [1, 2][5]\nend.", "Set [Integer 1, Integer 2] cannot be indexed", 3, 14},
        {"var a: array[0..2] of Integer;\nbegin\n  a[3] := 1\nend.", "Index 3 is out of bounds 0..2", 3, 4},
        {"var a: array[0..2] of Integer;\nbegin\n  a[0] := a[-1]\nend.", "Index -1 is out of bounds 0..2", 3, 12},
        {"var a: array[2..1] of Integer;\nbegin\nend.", "Low bound exceeds high bound", 1, 14},
        {"var a: array[0..99999, 0..99] of Integer;\nbegin\nend.", "Array too large: more than 1000000 elements", 1, 8},
        {"var R: Integer;\nbegin\n  try R := 1 except on E: do R := 2 end\nend.", "Exception class expected but 'do' found", 3, 27},
        {"var R: Integer;\nbegin\n  raise\nend.", "'raise' without a failure to raise again", 3, 3},
        {"var R: Integer;\nbegin\n  with Memo1 do R := Colour\nend.", "Unknown property 'Colour' of Memo1 (jx::test::TestMemo)", 3, 22},
        {"var R: Integer;\nbegin\n  with 5 do R := Tag\nend.", "'Tag' is not a property of Integer 5", 3, 18},
        {"type T = Integer;\nbegin\nend.", "'type' is not supported", 1, 1},
        {"var R: Integer;\nbegin\n  R := 1 in Memo1\nend.", "Incompatible types for 'in': Integer and Object", 3, 10},
        {"var s: string;\nbegin\n  Delete('abc', 1, 1)\nend.", "Argument 1 of 'Delete' must be a variable", 3, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptError e = failure(QString::fromUtf8(c.script));
        EXPECT_EQ(e.detail(), QString::fromUtf8(c.detail));
        EXPECT_EQ(e.line(), c.line);
        EXPECT_EQ(e.column(), c.column);
    }
}

} // namespace
} // namespace jx::test
