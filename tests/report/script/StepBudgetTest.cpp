// The run budget: an endless script stops with an error at its loop or call,
// while work within the budget is untouched.
#include "tests/report/script/TestHost.h"

#include "report/engine/script/ScriptError.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

using script::ScriptEngine;
using script::ScriptError;

class ScriptStepBudgetTest : public ::testing::Test {
protected:
    ScriptStepBudgetTest() { engine.setStepBudget(10'000); }

    TestHost host;
    ScriptEngine engine{&host};
};

TEST_F(ScriptStepBudgetTest, EndlessScriptsStopWhereTheyLoop) {
    const struct {
        const char* script;
        int line;
        int column;
    } cases[] = {
        {"begin\n  while True do ;\nend.", 2, 3},
        {"var i: Integer;\nbegin\n  while True do\n    begin i := i + 1 end\nend.", 3, 3},
        {"begin\n repeat until False\nend.", 2, 2},
        {"var i: Integer;\nbegin for i := 0 to 2000000000 do ; end.", 2, 7},
        // Calls count as well: a doubling recursion stays shallow but never ends in time.
        {"function F(n: Integer): Integer;\nbegin\n  if n = 0 then Result := 0 else Result := F(n - 1) + F(n - 1);\nend;\n"
         "var R: Integer;\nbegin R := F(40); end.",
         3, 44},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        try {
            engine.compile(QString::fromUtf8(c.script));
            engine.runMain();
            ADD_FAILURE() << "the script ran to its end";
        } catch (const ScriptError& e) {
            EXPECT_EQ(e.line(), c.line);
            EXPECT_EQ(e.column(), c.column);
            EXPECT_TRUE(e.detail().contains(QStringLiteral("10000"))) << e.detail().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("endless loop"))) << e.message().toStdString();
        }
    }
}

TEST_F(ScriptStepBudgetTest, EachRunHasTheWholeBudget) {
    // 9,000 rounds a run: under the budget every time, over it if runs added up.
    engine.compile(QStringLiteral("var R: Integer;\n"
                                  "procedure Count; var i: Integer; begin for i := 1 to 9000 do R := R + 1; end;\n"
                                  "begin Count; end."));
    for (int run = 1; run <= 3; ++run) {
        engine.runMain();
        EXPECT_EQ(engine.globalValue(QStringLiteral("R")), Value(qint64(run) * 9000));
    }
    engine.call(QStringLiteral("Count"));
    EXPECT_EQ(engine.globalValue(QStringLiteral("R")), Value(qint64(4) * 9000));
}

TEST_F(ScriptStepBudgetTest, ExpressionsCallingLoopingRoutinesStopToo) {
    engine.compile(QStringLiteral("function Spin: Integer;\nbegin\n  while True do ;\nend;\nbegin end."));
    try {
        engine.evaluate(QStringLiteral("Spin + 1"));
        ADD_FAILURE() << "the expression returned";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_EQ(e.column(), 3);
    }
    // The engine is usable afterwards, with a fresh budget.
    EXPECT_EQ(engine.evaluate(QStringLiteral("1 + 1")), Value(qint64(2)));
}

TEST_F(ScriptStepBudgetTest, ZeroTakesTheLimitAway) {
    engine.setStepBudget(0);
    engine.compile(QStringLiteral("var R, i: Integer;\nbegin for i := 1 to 50000 do R := R + 1; end."));
    engine.runMain();
    EXPECT_EQ(engine.globalValue(QStringLiteral("R")), Value(qint64(50000)));
}

} // namespace
} // namespace jx::test
