// Scripts in a QJSEngine use the probe server's objects through the bridge.
#include "platform/activex/qjs/EngineBridge.h"
#include "tests/platform/activex/ProbeRegistration.h"

#include <QJSEngine>
#include <QThread>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

namespace jx::test {
namespace {

using activex::Callers;
using activex::EngineBridge;

// Records the thread each event handler ran on.
class HandlerThreads : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void note() { threads.push_back(QThread::currentThread()); }
    std::vector<QThread*> threads;
};

class EngineBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterProbeServer(); }

    void start(Callers callers = Callers::Trusted) {
        bridge_ = std::make_unique<EngineBridge>(engine_, callers);
        QJSEngine::setObjectOwnership(&threads_, QJSEngine::CppOwnership);
        engine_.globalObject().setProperty(QStringLiteral("threads"), engine_.newQObject(&threads_));
    }
    // The script's value; a thrown error fails the test.
    QJSValue run(const QString& script) {
        QStringList trace;
        QJSValue value = engine_.evaluate(script, QStringLiteral("test.js"), 1, &trace);
        EXPECT_TRUE(trace.isEmpty() && !value.isError()) << value.toString().toStdString();
        return value;
    }
    // "name: message" of the error the script throws; empty when it throws none.
    QString thrown(const QString& script) {
        const QJSValue value = engine_.evaluate(
            QStringLiteral("(function () { try { %1; return ''; } catch (e) { return e.name + ': ' + e.message; } })()")
                .arg(script));
        return value.toString();
    }

    RegistrySandbox registry_;
    QJSEngine engine_;
    HandlerThreads threads_;
    std::unique_ptr<EngineBridge> bridge_;
};

class ProgIdCase : public EngineBridgeTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ProgIdCase, CreatesTheClassWhateverTheLetterCase) {
    start();
    const QJSValue text = run(QStringLiteral("var o = new ActiveXObject('%1'); o.Text = '你好'; o.Text").arg(GetParam()));
    EXPECT_EQ(text.toString(), QStringLiteral("你好"));
}

INSTANTIATE_TEST_SUITE_P(Names, ProgIdCase, ::testing::Values("JxTest.Probe", "jxtest.probe", "JXTEST.PROBE", " JxTest.Probe "));

TEST_F(EngineBridgeTest, MethodCarriesItsIntResultBack) {
    start();
    run(QStringLiteral("var o = new ActiveXObject('JxTest.Probe')"));
    const QJSValue sum = run(QStringLiteral("o.Add(2, 40)"));
    ASSERT_TRUE(sum.isNumber());
    EXPECT_EQ(sum.toInt(), 42);
    // Members by name in any letter case, arguments converted to the declared int.
    EXPECT_EQ(run(QStringLiteral("o.add('-7', 3.0)")).toInt(), -4);
    EXPECT_EQ(run(QStringLiteral("o.calls")).toInt(), 2);
}

TEST_F(EngineBridgeTest, FailingMemberThrowsItsDescription) {
    start();
    run(QStringLiteral("var o = new ActiveXObject('JxTest.Probe')"));
    EXPECT_EQ(thrown(QStringLiteral("o.Fail('打印机未就绪')")), QStringLiteral("Error: 打印机未就绪"));
    // The object stays usable.
    EXPECT_EQ(run(QStringLiteral("o.Add(1, 1)")).toInt(), 2);
}

TEST_F(EngineBridgeTest, FailuresOfTheHostHaveTheOldBrowsersTexts) {
    start();
    run(QStringLiteral("var o = new ActiveXObject('JxTest.Probe')"));
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"new ActiveXObject('JxTest.Missing')", "Error: Automation server can't create object"},
        {"new ActiveXObject('')", "Error: Automation server can't create object"},
        {"o.Colour = 1", "Error: Object doesn't support this property or method"},
        {"o.Add = 1", "Error: Object doesn't support this property or method"},
        {"o.Add(1)", "Error: Wrong number of arguments or invalid property assignment"},
        {"o.Add('x', 1)", "Error: Type mismatch"},
        {"o.Text = {}", "TypeError: Type mismatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(thrown(QString::fromUtf8(c.script)), QString::fromUtf8(c.message));
    }
    EXPECT_TRUE(run(QStringLiteral("o.Colour === undefined")).toBool());
}

TEST_F(EngineBridgeTest, EventsReachHandlersOnTheScriptsThread) {
    start();
    run(QStringLiteral(R"(
        var got = [];
        var o = new ActiveXObject('JxTest.Probe');
        o.OnMessage = function (msg) { threads.note(); got.push(msg); };
        o.Fire('at once');
        var afterFire = got.slice();
        o.FireLater('later', 10);
        o.FireFromThread('from a thread');
    )"));
    EXPECT_EQ(run(QStringLiteral("afterFire.join('|')")).toString(), QStringLiteral("at once"));
    QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("got.length")).toInt(), 3, 20000);
    EXPECT_EQ(run(QStringLiteral("got.slice().sort().join('|')")).toString(), QStringLiteral("at once|from a thread|later"));
    for (QThread* thread : threads_.threads) EXPECT_EQ(thread, QThread::currentThread());
}

// Events that arrive from the event loop together reach the script together;
// each handler still runs once per event, in the order they were fired.
TEST_F(EngineBridgeTest, EventsFromTheEventLoopReachHandlersOnceInOrder) {
    start();
    run(QStringLiteral(R"(
        var got = [];
        var o = new ActiveXObject('JxTest.Probe');
        o.OnMessage = function (msg) { got.push(Number(msg)); };
        for (var i = 1; i <= 500; ++i) o.FireLater(String(i), 0);
    )"));
    QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("got.length")).toInt(), 500, 20000);
    EXPECT_TRUE(run(QStringLiteral("got.every(function (n, i) { return n === i + 1; })")).toBool())
        << run(QStringLiteral("got.join(',')")).toString().toStdString();
}

// A probe `o`, what its handlers saw in `got` and what the bridge reported
// of failing handlers in `errors`.
const QString kRecorder = QStringLiteral(R"(
        var got = [];
        var errors = [];
        var console = { error: function (text) { errors.push(String(text)); } };
        var o = new ActiveXObject('JxTest.Probe');
)");

struct BatchRow {
    const char* name;
    const char* handler;   // body of function (msg), `o` and `got` at hand
    const char* expected;  // got.join('|') once four events a..d have run
};

// How the object fires a, b and c: one event each, or one run of texts
// (the object hands the three over in one call).
enum class Route { Singly, AsARun };

const char* routeName(Route route) { return route == Route::Singly ? "Singly" : "AsARun"; }

// The script that fires the texts, each after `ms` from the event loop.
QString fireLater(Route route, const QStringList& texts, int ms) {
    if (route == Route::AsARun) return QStringLiteral("o.FireTexts('%1', %2);").arg(texts.join(QLatin1Char('|'))).arg(ms);
    QString script;
    for (const QString& text : texts) script += QStringLiteral("o.FireLater('%1', %2);").arg(text).arg(ms);
    return script;
}

class BatchCase : public EngineBridgeTest, public ::testing::WithParamInterface<std::tuple<BatchRow, Route>> {};

std::string batchCaseName(const ::testing::TestParamInfo<BatchCase::ParamType>& info) {
    return std::string(std::get<0>(info.param).name) + routeName(std::get<1>(info.param));
}

// A handler inside a batch calls the object, which fires at once, or waits in
// a nested loop while other events arrive: what was fired before comes first,
// and all of it before the call returns.
TEST_P(BatchCase, HandlersRunInTheOrderTheEventsWereFired) {
    const auto& [row, route] = GetParam();
    start();
    run(kRecorder + QStringLiteral("o.OnMessage = function (msg) { %1 };").arg(QString::fromUtf8(row.handler)) +
        fireLater(route, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 0) +
        QStringLiteral("o.FireLater('d', 30);"));
    const QString expected = QString::fromUtf8(row.expected);
    QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("got.join('|')")).toString(), expected, 20000);
    // Nothing more comes later.
    QTest::qWait(100);
    EXPECT_EQ(run(QStringLiteral("got.join('|')")).toString(), expected);
    EXPECT_EQ(run(QStringLiteral("errors.length")).toInt(), 0) << run(QStringLiteral("errors.join('\\n')")).toString().toStdString();
    // The bridge takes runs in one call.
    if (route == Route::AsARun) EXPECT_GE(run(QStringLiteral("o.TextRuns")).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BatchCase,
    ::testing::Combine(::testing::Values(
        BatchRow{"Plain", "got.push(msg);", "a|b|c|d"},
        // The object fires inside the call: after the rest of the batch, before Fire returns.
        BatchRow{"FiresAtOnce", "got.push(msg); if (msg === 'b') { o.Fire('inner'); got.push('b done'); }",
                 "a|b|c|inner|b done|d"},
        // The same with a run fired inside the call.
        BatchRow{"FiresARunAtOnce",
                 "got.push(msg); if (msg === 'b') { o.FireTexts('i1|i2', -1); got.push('b done'); }",
                 "a|b|c|i1|i2|b done|d"},
        // A nested loop inside a call: the rest of the batch, then what arrives meanwhile.
        BatchRow{"WaitsInACall", "got.push(msg); if (msg === 'a') { o.Pause(300); got.push('a done'); }",
                 "a|b|c|d|a done"},
        // The handler replaced by a handler: the next event goes to the new one.
        BatchRow{"ReplacesItself",
                 "got.push(msg); if (msg === 'b') o.OnMessage = function (m) { got.push('new ' + m); };",
                 "a|b|new c|new d"},
        // Taken away: no handler for the rest.
        BatchRow{"RemovesItself", "got.push(msg); if (msg === 'b') o.OnMessage = null;", "a|b"}),
        ::testing::Values(Route::Singly, Route::AsARun)),
    batchCaseName);

class FailingHandlerCase : public EngineBridgeTest, public ::testing::WithParamInterface<Route> {};

TEST_P(FailingHandlerCase, AFailingHandlerInABatchIsReportedAndTheRestStillRun) {
    start();
    const QString handler = QStringLiteral(R"(
        o.OnMessage = function (msg) {
            got.push(msg);
            if (msg === '3' || msg === '5') throw new Error('handler broke at ' + msg);
        };
    )");
    const QStringList texts{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                            QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
    run(kRecorder + handler + fireLater(GetParam(), texts, 0));
    QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("got.length")).toInt(), 6, 20000);
    EXPECT_EQ(run(QStringLiteral("got.join('|')")).toString(), QStringLiteral("1|2|3|4|5|6"));
    ASSERT_EQ(run(QStringLiteral("errors.length")).toInt(), 2);
    EXPECT_TRUE(run(QStringLiteral("errors[0]")).toString().contains(QStringLiteral("handler broke at 3")));
    EXPECT_TRUE(run(QStringLiteral("errors[1]")).toString().contains(QStringLiteral("handler broke at 5")));
    // The object goes on as before.
    EXPECT_EQ(run(QStringLiteral("o.Add(20, 22)")).toInt(), 42);
}

INSTANTIATE_TEST_SUITE_P(Routes, FailingHandlerCase, ::testing::Values(Route::Singly, Route::AsARun),
                         [](const auto& info) { return std::string(routeName(info.param)); });

// Runs and single events from the event loop keep the order they were fired
// in; texts of a run keep their letters, empty ones included. A run from
// another thread arrives on the script's thread.
TEST_F(EngineBridgeTest, RunsAndSingleEventsArriveInTheOrderFired) {
    start();
    run(kRecorder + QStringLiteral(R"(
        o.OnMessage = function (msg) { threads.note(); got.push(msg); };
        o.FireLater('x', 0);
        o.FireTexts('a|b', 0);
        o.FireLater('y', 0);
        o.FireTexts('|你好 \u0022引号\u0022\n|', 0);
    )"));
    QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("got.length")).toInt(), 7, 20000);
    run(QStringLiteral("o.FireTextsFromThread('t1|t2')"));
    QTRY_COMPARE_WITH_TIMEOUT(run(QStringLiteral("got.length")).toInt(), 9, 20000);
    EXPECT_EQ(run(QStringLiteral("JSON.stringify(got)")).toString(),
              QStringLiteral("[\"x\",\"a\",\"b\",\"y\",\"\",\"你好 \\\"引号\\\"\\n\",\"\",\"t1\",\"t2\"]"));
    EXPECT_EQ(run(QStringLiteral("o.TextRuns")).toInt(), 3);
    for (QThread* thread : threads_.threads) EXPECT_EQ(thread, QThread::currentThread());
}

TEST_F(EngineBridgeTest, EventArgumentsKeepTheirKindsAndCount) {
    start();
    run(QStringLiteral(R"(
        var seen = [];
        var o = new ActiveXObject('JxTest.Probe');
        o.OnValues = function () {
            seen.push(Array.prototype.map.call(arguments, function (v) {
                return v === null ? 'null' : typeof v + ':' + v;
            }).join(','));
        };
        o.FireKinds();
    )"));
    EXPECT_EQ(run(QStringLiteral("seen.join('|')")).toString(),
              QStringLiteral("number:7,boolean:true,number:2.5|"
                             "string:t,number:-1,boolean:false,number:0.5,null,undefined:undefined"));
}

TEST_F(EngineBridgeTest, HandlersBoundByAttachEventAndReplaced) {
    start();
    run(QStringLiteral(R"(
        var got = [];
        var o = new ActiveXObject('JxTest.Probe');
        var first = function (msg) { got.push('first ' + msg); };
        o.attachEvent('OnMessage', first);
        o.Fire('a');
        o.onmessage = function (msg) { got.push('second ' + msg); };
        o.Fire('b');
        o.OnMessage = null;
        o.Fire('c');
    )"));
    EXPECT_EQ(run(QStringLiteral("got.join('|')")).toString(), QStringLiteral("first a|second b"));
}

TEST_F(EngineBridgeTest, FailingHandlerDoesNotReachTheObject) {
    start();
    run(QStringLiteral(R"(
        var o = new ActiveXObject('JxTest.Probe');
        o.OnMessage = function () { throw new Error('handler broke'); };
        o.Fire('x');
    )"));
    EXPECT_EQ(run(QStringLiteral("o.Add(20, 22)")).toInt(), 42);
}

TEST_F(EngineBridgeTest, UntrustedCallersGetOnlyObjectsMarkedSafe) {
    start(Callers::Untrusted);
    EXPECT_EQ(run(QStringLiteral("new ActiveXObject('JxTest.Probe').Add(1, 2)")).toInt(), 3);
    EXPECT_EQ(thrown(QStringLiteral("new ActiveXObject('JxTest.Unsafe')")),
              QStringLiteral("Error: Automation server can't create object"));
}

TEST_F(EngineBridgeTest, TrustedCallersGetObjectsNotMarkedSafe) {
    start(Callers::Trusted);
    EXPECT_EQ(run(QStringLiteral("new ActiveXObject('JxTest.Unsafe').Add(1, 2)")).toInt(), 3);
}

TEST_F(EngineBridgeTest, ValuesKeepTheirKinds) {
    start();
    run(QStringLiteral("var o = new ActiveXObject('JxTest.Probe')"));
    const struct {
        const char* value;
        const char* text;
    } cases[] = {
        {"'text'", "text"}, {"''", ""}, {"12", "12"}, {"1.5", "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(run(QStringLiteral("o.Text = %1; o.Text").arg(QString::fromUtf8(c.value))).toString(),
                  QString::fromUtf8(c.text));
    }
    EXPECT_EQ(run(QStringLiteral("typeof o.Text")).toString(), QStringLiteral("string"));
    EXPECT_EQ(run(QStringLiteral("typeof o.Add(1, 2)")).toString(), QStringLiteral("number"));
}

TEST_F(EngineBridgeTest, ObjectsGoWithTheBridge) {
    start();
    run(QStringLiteral("var a = new ActiveXObject('JxTest.Probe'); var b = new ActiveXObject('JxTest.Probe')"));
    EXPECT_EQ(bridge_->objectCount(), 2u);
    bridge_.reset();
    // A script that still holds an object is told it is gone.
    EXPECT_FALSE(thrown(QStringLiteral("a.Add(1, 2)")).isEmpty());
}

} // namespace
} // namespace jx::test

#include "EngineBridgeTest.moc"
