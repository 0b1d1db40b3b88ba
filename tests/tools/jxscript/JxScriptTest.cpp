// Script files drive COM objects through jxscript, as pages do in the browser.
#include "tests/platform/activex/ProbeRegistration.h"
#include "tests/tools/jxscript/ScriptProcess.h"

#include <gtest/gtest.h>

namespace jx::test {
namespace {

class JxScriptTest : public ::testing::Test {
protected:
    // The program inherits this process's registry folder.
    void SetUp() override { RegisterProbeServer(); }

    RegistrySandbox registry_;
    ScriptProcess script_;
};

TEST_F(JxScriptTest, PrintsLinesAndIntResults) {
    const ScriptRun run = script_.run(QStringLiteral(R"(
        var o = new ActiveXObject('JXTEST.probe');
        print(o.Add(2, 40));
        o.Text = '打印';
        WScript.Echo('text', o.Text, typeof o.Add(1, 2));
    )"));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("42\ntext 打印 number\n"));
}

TEST_F(JxScriptTest, UncaughtErrorsEndTheScriptWithTheirMessage) {
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"print('before');\nnew ActiveXObject('JxTest.Probe').Fail('纸张用完');\nprint('after');", "script.js:2: Error: 纸张用完"},
        {"new ActiveXObject('No.Such.Class');", "script.js:1: Error: Automation server can't create object"},
        {"throw 'plain text';", "plain text"},
        {"this is not a script", "SyntaxError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptRun run = script_.run(QString::fromUtf8(c.script));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QLatin1String("after")));
    }
}

TEST_F(JxScriptTest, WaitLetsEventsArrive) {
    const ScriptRun run = script_.run(QStringLiteral(R"(
        var o = new ActiveXObject('JxTest.Probe');
        var got = [];
        o.OnMessage = function (msg) { got.push(msg); };
        o.FireLater('later', 50);
        print('before: ' + got.length);
        for (var i = 0; i < 200 && got.length === 0; ++i) wait(50);
        print('after: ' + got.join());
    )"));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("before: 0\nafter: later\n"));
}

TEST_F(JxScriptTest, QuitEndsTheScriptWithItsCode) {
    const ScriptRun run = script_.run(QStringLiteral("print(WScript.Arguments.join('+')); WScript.Quit(3); print('not reached');"),
                                      {QStringLiteral("a"), QStringLiteral("b c")});
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, QStringLiteral("a+b c\n"));
}

TEST_F(JxScriptTest, WithoutAReadableFileNothingRuns) {
    const ScriptRun none = ScriptProcess::start({});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_TRUE(none.err.contains(QLatin1String("usage: jxscript"))) << none.err.toStdString();
    const ScriptRun missing = ScriptProcess::start({QStringLiteral("/nonexistent/script.js")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QLatin1String("/nonexistent/script.js")));
}

} // namespace
} // namespace jx::test
