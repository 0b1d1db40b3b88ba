// Script programs: declarations, statements, routines and event handlers, and
// what they do to the script's globals, the report's variables and objects.
#include "tests/report/script/TestHost.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

using script::ScriptEngine;

class ScriptStatementTest : public ::testing::Test {
protected:
    Value run(const QString& script, const QString& result = QStringLiteral("R")) {
        engine.compile(script);
        engine.runMain();
        return engine.globalValue(result);
    }

    TestHost host;
    ScriptEngine engine{&host};
};

TEST_F(ScriptStatementTest, ProgramsComputeTheirGlobals) {
    const struct {
        const char* script;
        Value expected;
    } cases[] = {
        {"var R: Integer; begin R := 1 + 2; end.", 3},
        {"var R: Integer = 5; begin end.", 5},
        {"const K = 4; var R: Integer; begin R := K * K; end.", 16},
        {"var R: string; i: Integer; begin for i := 1 to 5 do R := R + IntToStr(i); end.", "12345"},
        {"var R: string; i: Integer; begin for i := 3 downto 1 do R := R + IntToStr(i); end.", "321"},
        {"var R, i: Integer; begin for i := 5 to 1 do R := R + 1; end.", 0},
        {"var R, i: Integer; begin i := 0; while i < 10 do begin i := i + 1; R := R + i end end.", 55},
        {"var R: Integer; begin repeat R := R + 2 until R >= 7 end.", 8},
        {"var R: string; begin if 1 > 2 then R := 'a' else R := 'b' end.", "b"},
        {"var R: string; begin if True then if False then R := 'x' else R := 'inner' end.", "inner"},
        {"var R: string; x: Integer; begin x := 7; case x of 1: R := 'one'; 5..9: R := 'some'; else R := 'many' end end.", "some"},
        {"var R: string; begin case 'b' of 'a', 'b': R := 'ab' end end.", "ab"},
        {"var R: string; begin case 42 of 1: R := 'one' else R := 'other' end end.", "other"},
        {"var R, i: Integer; begin for i := 1 to 100 do begin if i mod 2 = 0 then Continue; if i > 9 then Break; R := R + i end end.", 25},
        {"var R: Integer; begin Inc(R); Inc(R, 10); Dec(R, 3) end.", 8},
        {"var R: Double; begin R := 1; R := R / 4 end.", 0.25},
        {"var R: Integer; begin R := 2.5 end.", 2},
        {"var R: string; begin R := 12 end.", "12"},
        {"var R: Variant; begin R := 'x'; R := 3 end.", 3},
        {"var R: Boolean; begin R := not R end.", true},
        {"var R: Integer; BEGIN r := 1; IF R = 1 THEN R := 2; END.", 2},
        {"{ comment } var R: Integer; (* another *) begin // to the end of the line\n R := 9 end.", 9},
        {"var R: Integer; begin R := 1; Exit; R := 2 end.", 1},
        {"var R: Integer; begin R := 1 end. anything after the final end is not read", 1},
        // The optional opening lines of the designer's scripts.
        {"#language PascalScript\nprogram Orders;\nvar R: Integer; begin R := 4 end.", 4},
        {"var R: Integer; c: TColor; begin c := $0000FF; R := c + 1 end.", 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            EXPECT_EQ(run(QString::fromUtf8(c.script)), c.expected);
        } catch (const Exception& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
    }
}

TEST_F(ScriptStatementTest, RoutinesWithResultsParametersAndRecursion) {
    engine.compile(QStringLiteral(R"(
var R: Integer;
    Log: string;

function Fact(n: Integer): Integer;
begin
  if n <= 1 then Result := 1 else Result := n * Fact(n - 1);
end;

function Twice(s: string; times: Integer = 2): string;
var i: Integer;
begin
  Result := '';
  for i := 1 to times do Result := Result + s;
  Twice := Result + '';
end;

function UsesLater: string;
begin
  Result := Later;
end;

function Later: string;
begin
  Result := 'declared below';
end;

procedure Swap(var a, b: Integer);
var t: Integer;
begin
  t := a; a := b; b := t;
end;

function FirstOver(limit: Integer): Integer;
var i: Integer;
begin
  for i := 1 to 1000 do
    if i * i > limit then Exit(i);
  Result := -1;
end;

procedure Note(s: string);
begin
  Log := Log + s + ';';
end;

begin
  R := Fact(10);
  Note(Twice('ab'));
  Note(Twice('x', 3));
  Note(IntToStr(FirstOver(50)));
  Note(UsesLater);
end.
)"));
    engine.runMain();
    EXPECT_EQ(engine.globalValue(QStringLiteral("R")), Value(3628800));
    EXPECT_EQ(engine.globalValue(QStringLiteral("Log")), Value("abab;xxx;8;declared below;"));

    EXPECT_EQ(engine.call(QStringLiteral("fact"), {5}), Value(120));
    EXPECT_EQ(engine.call(QStringLiteral("Twice"), {Value("-")}), Value("--"));

    engine.compile(QStringLiteral(R"(
var A, B: Integer;
procedure Swap(var x, y: Integer); var t: Integer; begin t := x; x := y; y := t end;
begin A := 1; B := 2; Swap(A, B) end.)"));
    engine.runMain();
    EXPECT_EQ(engine.globalValue(QStringLiteral("A")), Value(2));
    EXPECT_EQ(engine.globalValue(QStringLiteral("B")), Value(1));
}

TEST_F(ScriptStatementTest, EventHandlersChangeReportObjects) {
    TestMemo* memo = host.memo(QStringLiteral("Memo1"));
    TestMemo* total = host.memo(QStringLiteral("MemoTotal"));
    TestMemo* font = host.memo(QStringLiteral("Font1"));
    memo->font = font;
    host.table(QStringLiteral("Orders"), {QStringLiteral("Qty")}, {{qint64(3)}, {qint64(12)}});
    engine.compile(QStringLiteral(R"(
var Total: Integer;

procedure Memo1OnBeforePrint(Sender: TfrxComponent);
begin
  if <Orders."Qty"> > 10 then
  begin
    TfrxMemoView(Sender).Text := 'big: ' + IntToStr(<Orders."Qty">);
    Memo1.HAlign := haRight;
  end
  else
    Memo1.Visible := False;
  Total := Total + <Orders."Qty">;
  MemoTotal.Text := IntToStr(Total);
  Memo1.Font.Tag := Memo1.Font.Tag + 1;
end;

procedure Memo1OnAfterData(Sender: TfrxComponent);
begin
  Sender.Left := Sender.Left + 1.5;
  Sender.Clear;
end;

begin
  Total := 100;
end.
)"));
    engine.runMain();
    ASSERT_TRUE(engine.hasRoutine(QStringLiteral("memo1onbeforeprint")));

    host.tables[0].current = 0;
    engine.call(QStringLiteral("Memo1OnBeforePrint"), {Value::object(memo)});
    EXPECT_FALSE(memo->visible);
    EXPECT_EQ(total->text, QStringLiteral("103"));

    host.tables[0].current = 1;
    engine.call(QStringLiteral("Memo1OnBeforePrint"), {Value::object(memo)});
    EXPECT_EQ(memo->text, QStringLiteral("big: 12"));
    EXPECT_EQ(memo->hAlign, TestMemo::haRight);
    EXPECT_EQ(total->text, QStringLiteral("115"));
    EXPECT_EQ(font->tag, 2);

    engine.call(QStringLiteral("Memo1OnAfterData"), {Value::object(memo)});
    EXPECT_EQ(memo->left, 1.5);
    EXPECT_EQ(memo->text, QString());
}

TEST_F(ScriptStatementTest, ScriptsSetReportVariablesAndShowMessages) {
    host.variables = {{QStringLiteral("Counter"), qint64(1)}, {QStringLiteral("Caption"), QString()}};
    engine.compile(QStringLiteral(R"(
begin
  Counter := Counter + 1;
  <Caption> := '第' + IntToStr(Counter) + '次';
  Set('Counter', Get('Counter') * 10);
  ShowMessage(<Caption>);
end.)"));
    engine.runMain();
    EXPECT_EQ(host.variable(QStringLiteral("Counter")), Value(20));
    EXPECT_EQ(host.variable(QStringLiteral("Caption")), Value("第2次"));
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("第2次")});
}

TEST_F(ScriptStatementTest, ExpressionsSeeTheScriptsGlobalsAndFunctions) {
    engine.compile(QStringLiteral(R"(
var Discount: Double = 0.1;
function Net(amount: Double): Double;
begin
  Result := amount * (1 - Discount);
end;
begin end.)"));
    EXPECT_EQ(engine.evaluate(QStringLiteral("Net(200)")), Value(180.0));
    engine.call(QStringLiteral("Net"), {1}); // the globals persist between calls
    EXPECT_EQ(engine.evaluate(QStringLiteral("FormatFloat('0.00', Discount * 100)")), Value("10.00"));
}

TEST_F(ScriptStatementTest, RecompilingStartsFromFreshGlobals) {
    engine.compile(QStringLiteral("var N: Integer; begin N := N + 1 end."));
    engine.runMain();
    engine.runMain();
    EXPECT_EQ(engine.globalValue(QStringLiteral("N")), Value(2));
    auto held = engine.compileExpression(QStringLiteral("N * 10"));
    engine.compile(QStringLiteral("var N: Integer = 7; begin end."));
    EXPECT_EQ(engine.globalValue(QStringLiteral("N")), Value(7));
    EXPECT_EQ(engine.evaluate(QStringLiteral("N * 10")), Value(70));
    EXPECT_EQ(engine.evaluate(*held), Value(20)); // compiled against the former script, which it keeps alive
}

} // namespace
} // namespace jx::test
