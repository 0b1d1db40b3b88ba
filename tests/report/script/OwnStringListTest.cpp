// String lists a script makes itself (TStringList.Create): adding, sorting
// with its duplicates rule, name=value pairs, delimited texts, finding,
// moving, taking other lists; freeing; and what the script may not do with
// them (files, duplicates refused, sorted lists rearranged by hand).
#include "tests/report/script/TestHost.h"

#include "report/engine/script/ScriptError.h"
#include "tests/report/script/ScriptExpect.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

using script::ScriptEngine;

class OwnStringLists : public ::testing::Test {
protected:
    // The main block with a list L made first; R afterwards.
    Value run(const char* body) {
        engine.compile(QStringLiteral("var R: Variant; L, M: TStringList; i: Integer;\nbegin\nL := TStringList.Create;\n%1\nend.")
                           .arg(QString::fromUtf8(body)));
        engine.runMain();
        return engine.globalValue(QStringLiteral("R"));
    }

    TestHost host;
    ScriptEngine engine{&host};
};

TEST_F(OwnStringLists, MembersWorkAsTemplatesUseThem) {
    const struct {
        const char* body;
        Value expected;
    } cases[] = {
        {"L.Add('b'); L.Add('a'); R := L.Count", 2},
        {"R := L.Add('x') + L.Add('y')", 1},
        {"L.Add('b'); L.Add('a'); R := L[0] + L.Strings[1]", "ba"},
        {"L.Add('b'); L[0] := 'c'; L.Strings[0] := L[0] + 'd'; R := L.Text", "cd\r\n"},
        {"L.Add('b'); L.Add('a'); L.Add('c'); L.Sort; R := L.CommaText", "a,b,c"},
        // Sorted lists keep their order; the duplicates rule decides what a repeat does.
        {"L.Sorted := True; L.Add('王'); L.Add('李'); L.Add('张'); R := L.CommaText", "李,王,张"},
        {"L.Add('b'); L.Add('A'); L.Add('c'); L.Sorted := True; R := L.CommaText", "A,b,c"},
        {"L.Sorted := True; L.Add('x'); R := L.Add('X'); R := IntToStr(R) + IntToStr(L.Count)", "01"},
        {"L.Sorted := True; L.Duplicates := dupAccept; L.Add('x'); L.Add('x'); R := L.Count", 2},
        {"L.Sorted := True; L.CaseSensitive := True; L.Add('x'); L.Add('X'); R := L.Count", 2},
        {"L.Duplicates := dupError; R := L.Duplicates", 2},
        {"R := L.Sorted", false},
        // Finding.
        {"L.Add('a'); L.Add('B'); R := L.IndexOf('b')", 1},
        {"L.Add('a'); R := L.IndexOf('z')", -1},
        {"L.Sorted := True; L.Add('c'); L.Add('a'); if L.Find('b', i) then R := 'found' else R := i", 1},
        {"L.Sorted := True; L.Add('c'); L.Add('a'); if L.Find('C', i) then R := i", 1},
        // Name=value pairs.
        {"L.Add('部门=销售'); L.Add('人数=12'); R := L.Values['人数'] + '|' + L.Names[0] + '|' + L.ValueFromIndex[0]", "12|部门|销售"},
        {"L.Add('a=1'); R := L.Values['b'] + L.Names[0]", "a"},
        {"L.Values['a'] := '1'; L.Values['b'] := '2'; L.Values['a'] := '3'; R := L.CommaText", "a=3,b=2"},
        {"L.Add('a=1'); L.Add('b=2'); L.Values['a'] := ''; R := L.Text", "b=2\r\n"},
        {"L.Add('a=1'); L.Add('b=2'); R := L.IndexOfName('B')", 1},
        {"L.Add('a=1'); L.ValueFromIndex[0] := '9'; R := L[0]", "a=9"},
        {"L.NameValueSeparator := ':'; L.Add('x:1'); R := L.Values['x']", "1"},
        // Delimited texts.
        {"L.CommaText := 'a,\"b c\",d'; R := L.Count", 3},
        {"L.Delimiter := ';'; L.DelimitedText := '1;2;3'; R := L[2]", "3"},
        {"L.Delimiter := '|'; L.Add('a b'); L.Add('c'); R := L.DelimitedText", "\"a b\"|c"},
        {"L.Delimiter := '|'; L.StrictDelimiter := True; L.DelimitedText := 'a b|c'; R := L[0]", "a b"},
        {"L.Delimiter := '|'; L.DelimitedText := 'a b|c'; R := L.Count", 3},
        {"L.Add(''); R := L.CommaText", "\"\""},
        {"L.Add('a'); L.Add(''); R := L.CommaText", "a,"},
        {"L.Text := 'x'#13#10'y'; R := L.Count", 2},
        // Rearranging and taking other lists.
        {"L.Text := 'a'#13#10'b'#13#10'c'; L.Exchange(0, 2); R := L.CommaText", "c,b,a"},
        {"L.Text := 'a'#13#10'b'#13#10'c'; L.Move(0, 2); R := L.CommaText", "b,c,a"},
        {"L.Add('a'); L.Insert(0, 'z'); R := L.CommaText", "z,a"},
        {"L.Add('a'); M := TStringList.Create; M.Add('b'); M.AddStrings(L); R := M.CommaText; M.Free", "b,a"},
        {"L.Add('a'); M := TStringList.Create; M.Add('b'); M.Assign(L); R := M.CommaText; M.Free", "a"},
        {"L.AddStrings(['x', 'y']); R := L.Count", 2},
        {"L.BeginUpdate; L.Append('q'); L.EndUpdate; R := L[0]", "q"},
        {"L.Add('a'); L.Delete(0); L.Add('b'); L.Clear; R := L.Count", 0},
        // The list as an object.
        {"R := L is TStringList", true},
        {"L.Free; R := Assigned(L)", false},
        {"FreeAndNil(L); R := Assigned(L)", false},
        {"with L do begin Add('w'); R := Count end", 1},
        {"with TStringList.Create do try CommaText := 'p,q'; R := Strings[1] + IntToStr(Count) finally Free end", "q2"},
        {"for i := 1 to 3 do L.Add(IntToStr(i)); R := ''; for i := 0 to L.Count - 1 do R := R + L[i]", "123"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        ExpectValue([&] { return run(c.body); }, c.expected);
    }
}

TEST_F(OwnStringLists, ListsLiveUntilFreedOrTheScriptIsCompiledAgain) {
    run("L.Add('a'); M := TStringList.Create; M.Free");
    EXPECT_EQ(engine.objectCount(), 1u);
    EXPECT_EQ(engine.globalValue(QStringLiteral("M")).asObject(), nullptr);
    engine.compile(QStringLiteral("begin end."));
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(OwnStringLists, MisuseFailsAtItsPlace) {
    const struct {
        const char* body;
        const char* detail;
        int line;
        int column;
    } cases[] = {
        {"L.Sorted := True; L.Duplicates := dupError; L.Add('a'); L.Add('a')", "String list does not allow duplicates", 4, 59},
        {"L.Sorted := True; L.Insert(0, 'a')", "Operation not allowed on sorted list", 4, 21},
        {"L.Add('a'); R := L[1]", "List index out of bounds (1)", 4, 19},
        {"L.Exchange(0, 1)", "List index out of bounds (0)", 4, 3},
        {"L.Delimiter := ';;'", "'Delimiter' needs one character, not String ';;'", 4, 3},
        {"R := L.Size", "Unknown member 'Size' of string list TStringList", 4, 8},
        {"L.LoadFromFile('/etc/passwd')", "'LoadFromFile' is not available to template scripts: a template may not read or write files", 4, 3},
        {"L.SaveToFile('out.txt')", "'SaveToFile' is not available to template scripts: a template may not read or write files", 4, 3},
        {"L.Free; L.Add('x')", "Cannot call method 'Add' of nil", 4, 11},
        {"M := TStringList.Create(1)", "Too many actual parameters for 'Create'", 4, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const script::ScriptError e = FailureOf([&] { run(c.body); });
        EXPECT_EQ(e.detail(), QString::fromUtf8(c.detail));
        EXPECT_EQ(e.line(), c.line);
        EXPECT_EQ(e.column(), c.column);
    }
}

TEST_F(OwnStringLists, AScriptThatNeverFreesStopsAtTheLimit) {
    const script::ScriptError e = FailureOf([&] { run("while True do M := TStringList.Create"); });
    EXPECT_EQ(e.detail(), QStringLiteral("Too many objects: the script has 100000 objects it never freed"));
    EXPECT_EQ(e.line(), 4);
}

} // namespace
} // namespace jx::test
