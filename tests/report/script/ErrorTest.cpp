// Script and expression failures: their messages and places.
#include "tests/report/script/TestHost.h"

#include "report/engine/script/ScriptError.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

using script::ScriptEngine;
using script::ScriptError;

class ScriptErrorTest : public ::testing::Test {
protected:
    ScriptErrorTest() {
        host.table(QStringLiteral("Orders"), {QStringLiteral("Qty")}, {{qint64(0)}});
        host.memo(QStringLiteral("Memo1"));
    }

    // The failure of evaluating `text`, or of compiling and running it as a script.
    ScriptError failure(const QString& text, bool script) {
        try {
            if (script) {
                engine.compile(text);
                engine.runMain();
            } else {
                engine.evaluate(text);
            }
        } catch (const ScriptError& e) {
            return e;
        }
        ADD_FAILURE() << "no failure: " << text.toStdString();
        return ScriptError::at(script::Source{}, 0, QString());
    }

    TestHost host;
    ScriptEngine engine{&host};
};

TEST_F(ScriptErrorTest, ExpressionFailuresNameTheirPosition) {
    const struct {
        const char* text;
        int position;
        const char* detail;
    } cases[] = {
        // syntax
        {"1 +", 4, "Expression expected but end of text found"},
        {"(1 + 2", 7, "')' expected but end of text found"},
        {"1 2", 3, "Operator or end of expression expected but '2' found"},
        {"'abc", 1, "Unterminated string"},
        {"1 + ?", 5, "Illegal character '?'"},
        {"<Orders.\"Qty\"", 1, "Missing '>' after '<'"},
        {"", 1, "Empty expression"},
        {"#", 1, "Invalid character code"},
        {"12abc", 3, "Invalid number '12a'"},
        {"'a' in Memo1", 5, "Incompatible types for 'in': String and Object"},
        // names
        {"Foo + 1", 1, "Undeclared identifier: 'Foo'"},
        {"IntToStr(1, 2)", 1, "Too many actual parameters for 'IntToStr'"},
        {"Copy('a')", 1, "Not enough actual parameters for 'Copy'"},
        {"<Orders.\"Qtx\"> + 1", 1, "Unknown data field <Orders.\"Qtx\">"},
        {"<Nope.\"Qty\">", 1, "Unknown data field <Nope.\"Qty\">"},
        {"<Missing> * 2", 1, "Unknown variable 'Missing'"},
        {"Memo1.Colour", 7, "Unknown property 'Colour' of Memo1 (jx::test::TestMemo)"},
        {"Memo1.Fly(1)", 7, "Unknown method 'Fly' of Memo1 (jx::test::TestMemo)"},
        {"(1).Text", 5, "'Text' is not a property of Integer 1"},
        // types and values
        {"'abc' + 1", 7, "Could not convert 'abc' to a number"},
        {"1 + True", 3, "Incompatible types for '+': Integer and Boolean"},
        {"'a' < True", 5, "Could not convert 'a' to Boolean"},
        {"True and 1", 6, "Incompatible types for 'and': Boolean and Integer"},
        {"-'x'", 1, "Could not convert 'x' to a number"},
        {"StrToInt('12.5')", 1, "'12.5' is not a valid integer value"},
        {"StrToFloat('1,5')", 1, "'1,5' is not a valid floating point value"},
        {"IntToStr(Null)", 1, "Could not convert Null to Integer"},
        {"IIF('maybe', 1, 2)", 1, "Could not convert 'maybe' to Boolean"},
        {"Memo1 < Memo1", 7, "Objects can only be compared for equality"},
        {"Memo1 = 1", 7, "Cannot compare Object with Integer"},
        {"1 < 2 and 2 < 3", 13, "Cannot compare Boolean with Integer"}, // Pascal precedence: 1 < (2 and 2) < 3
        // division by zero, with every division operator
        {"10 / (2 - 2)", 4, "Division by zero"},
        {"10 / 0.0", 4, "Division by zero"},
        {"10 div <Orders.\"Qty\">", 4, "Division by zero"},
        {"10 mod 0", 4, "Division by zero"},
        // host
        {"Page + 1", 1, "System variables are available only while a report is prepared"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ScriptError e = failure(QString::fromUtf8(c.text), false);
        EXPECT_TRUE(e.inExpression());
        EXPECT_EQ(e.position(), c.position);
        EXPECT_EQ(e.detail(), QString::fromUtf8(c.detail));
    }
}

TEST_F(ScriptErrorTest, MessagesShowTheTextAndPlace) {
    EXPECT_EQ(failure(QStringLiteral("1 + Foo"), false).message(),
              QStringLiteral("Error in expression \"1 + Foo\" at position 5: Undeclared identifier: 'Foo'"));
    EXPECT_EQ(failure(QStringLiteral("begin\n  X := 1;\nend."), true).message(),
              QStringLiteral("Script error at 2:3: Undeclared identifier: 'X'"));
}

TEST_F(ScriptErrorTest, ScriptFailuresNameTheirLineAndColumn) {
    const struct {
        const char* script;
        int line;
        int column;
        const char* detail;
    } cases[] = {
        {"begin\n  X := 1\nend.", 2, 3, "Undeclared identifier: 'X'"},
        {"var A: Integer;\nbegin\n  A := 1\n  A := 2\nend.", 4, 3, "';' expected but 'A' found"},
        {"var A: Integer;\nbegin\n  if A then\nend", 4, 4, "'.' expected but end of text found"},
        {"begin\n  1 + 2;\nend.", 2, 3, "Statement expected but expression found"},
        {"begin\n  'a' := 1;\nend.", 2, 3, "Left side cannot be assigned to"},
        {"const K = 1;\nbegin\n  K := 2;\nend.", 3, 3, "Left side cannot be assigned to"},
        {"var A: Integer;\nvar A: string;\nbegin end.", 2, 5, "Identifier redeclared: 'A'"},
        {"procedure P; begin end;\nprocedure P; begin end;\nbegin end.", 2, 1, "Identifier redeclared: 'P'"},
        {"begin\n  Break;\nend.", 2, 3, "'Break' outside of a loop"},
        {"begin\n  Page.Visible := False;\nend.", 2, 3, "System variables are available only while a report is prepared"},
        {"var L: TList;\nbegin\n  L.Add(1);\nend.", 3, 5, "Cannot call method 'Add' of nil"},
        {"begin\n  goto Done;\nend.", 2, 3, "'goto' is not supported"},
        {"var A: record X: Integer end;\nbegin end.", 1, 8, "'record' is not supported"},
        {"procedure Outer;\n  procedure Inner; begin end;\nbegin end;\nbegin end.", 2, 3,
         "Nested procedures and functions are not supported; declare 'Inner' outside 'Outer'"},
        {"begin\n  { unterminated\nend.", 2, 3, "Unterminated comment"},
        {"function F(n: Integer): Integer;\nbegin\n  Result := F(n + 1);\nend;\nbegin\n  F(1);\nend.", 3, 13,
         "Stack overflow: routine calls nested too deeply"},
        {"var A: Integer;\nbegin\n  A := 'x';\nend.", 3, 3, "Could not convert 'x' to Integer"},
        {"var A: Integer;\nbegin\n  A := 10 div (A - A);\nend.", 3, 11, "Division by zero"},
        {"procedure P(var n: Integer); begin end;\nbegin\n  P(1 + 1);\nend.", 3, 5, "Argument 1 of 'P' must be a variable"},
        {"begin\n  Exit(1);\nend.", 2, 8, "Exit with a value outside of a function"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptError e = failure(QString::fromUtf8(c.script), true);
        EXPECT_FALSE(e.inExpression());
        EXPECT_EQ(e.line(), c.line);
        EXPECT_EQ(e.column(), c.column);
        EXPECT_EQ(e.detail(), QString::fromUtf8(c.detail));
    }
}

TEST_F(ScriptErrorTest, FailuresInsideRoutinesPointIntoTheScript) {
    engine.compile(QStringLiteral("function Ratio(a, b: Integer): Double;\nbegin\n  Result := a / b;\nend;\nbegin end."));
    try {
        engine.evaluate(QStringLiteral("Ratio(1, 0)"));
        ADD_FAILURE();
    } catch (const ScriptError& e) {
        EXPECT_FALSE(e.inExpression());
        EXPECT_EQ(e.line(), 3);
        EXPECT_EQ(e.column(), 15);
        EXPECT_EQ(e.detail(), QStringLiteral("Division by zero"));
    }
    try {
        engine.call(QStringLiteral("Ratio"), {1});
        ADD_FAILURE();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.detail(), QStringLiteral("'Ratio' takes 2 parameters, 1 given"));
    }
    EXPECT_THROW(engine.call(QStringLiteral("Nothing")), Exception);
}

TEST_F(ScriptErrorTest, OversizedTextsFailInsteadOfExhaustingTheStack) {
    const QString parens = QString(5000, u'(') + u'1' + QString(5000, u')');
    EXPECT_EQ(failure(parens, false).detail(), QStringLiteral("Expression too long"));
    QString chain = QStringLiteral("1");
    for (int i = 0; i < 5000; ++i) chain += QStringLiteral(" + <Orders.\"Qty\">");
    EXPECT_EQ(failure(chain, false).detail(), QStringLiteral("Expression too long"));
    EXPECT_EQ(failure(QStringLiteral("begin ") + QString(QStringLiteral("if True then ")).repeated(300) + QStringLiteral("; end."), true)
                  .detail(),
              QStringLiteral("Statements nested too deeply"));
    // Deep recursion through large expressions ends by the stack budget, before the call limit.
    QString heavy = QStringLiteral("F(n + 1)");
    for (int i = 0; i < 450; ++i) heavy = u'(' + heavy + QStringLiteral(" + n)");
    engine.compile(QStringLiteral("var Deepest: Integer;\nfunction F(n: Integer): Integer;\nbegin\n  Deepest := n;\n  Result := ") +
                   heavy + QStringLiteral(";\nend;\nbegin end."));
    try {
        engine.call(QStringLiteral("F"), {1});
        ADD_FAILURE();
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.detail(), QStringLiteral("Stack overflow: routine calls nested too deeply"));
    }
    EXPECT_LT(engine.globalValue(QStringLiteral("Deepest")).toInt(), 400);
    EXPECT_EQ(engine.evaluate(QStringLiteral("1 + 1")), Value(2)); // the engine runs on afterwards
}

TEST_F(ScriptErrorTest, FailedCompileLeavesNoScript) {
    engine.compile(QStringLiteral("var N: Integer = 1; begin end."));
    EXPECT_THROW(engine.compile(QStringLiteral("var N: Integer = ; begin end.")), ScriptError);
    EXPECT_FALSE(engine.hasRoutine(QStringLiteral("anything")));
    EXPECT_THROW(engine.globalValue(QStringLiteral("N")), Exception);
    EXPECT_THROW(engine.evaluate(QStringLiteral("N")), ScriptError);
}

} // namespace
} // namespace jx::test
