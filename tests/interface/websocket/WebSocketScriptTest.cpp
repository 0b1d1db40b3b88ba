// A script run by jxscript opens a WebSocket through JxInterFace.JxWebSocket
// and receives the server's texts as OnMessage events.
#include "tests/interface/websocket/WebSocketPeer.h"
#include "tests/platform/activex/LibraryFixtures.h"
#include "tests/service/support/RegistrySandbox.h"
#include "tests/tools/jxscript/ScriptProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <vector>

namespace jx::test {
namespace {

class WebSocketScript : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterComLibrary(QStringLiteral(JX_INTERFACE_LIBRARY))); }

    RegistrySandbox registry_;
    ScriptProcess script_;
    WebSocketPeer peer_;
};

// Waits inside the script, letting events in, until the condition holds.
const QString kWaitFor = QStringLiteral(R"(
    function waitFor(done) {
        for (var n = 0; !done() && n < 3000; ++n) wait(10);
        return done();
    }
)");

TEST_F(WebSocketScript, OpensSendsAndReceivesABurstAsEvents) {
    const ScriptRun run = script_.run(kWaitFor + QStringLiteral(R"(
        var ws = new ActiveXObject('JxInterFace.JxWebSocket');
        var got = [];
        ws.OnMessage = function (msg) { got.push(msg); };
        var opened = ws.Open('127.0.0.1', Number(WScript.Arguments[0]));
        print('open', opened, got.length);
        waitFor(function () { return got.length >= 1; });
        ws.Send('burst 100');
        waitFor(function () { return got.length >= 101; });
        print('close', ws.Close());
        print(JSON.stringify(got));
        try {
            ws.Send('late');
        } catch (e) {
            print('send', e.message);
        }
    )"),
                                      {QString::number(peer_.port())});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << run.out.toStdString();
    // Open returns before the page hears of the connection.
    EXPECT_EQ(lines[0], QStringLiteral("open 0 0"));
    EXPECT_EQ(lines[1], QStringLiteral("close 1"));
    QStringList expected{QStringLiteral(R"({"message":"连接成功","action":"0"})")};
    for (int i = 1; i <= 100; ++i) expected << QString::number(i);
    expected << QStringLiteral(R"({"message":"连接已断开","action":"1"})");
    QStringList got;
    for (const QJsonValue& v : QJsonDocument::fromJson(lines[2].toUtf8()).array()) got << v.toString();
    EXPECT_EQ(got, expected);
    EXPECT_EQ(lines[3], QStringLiteral("send 没有连接到Socket服务器！"));
    EXPECT_EQ(peer_.received(), QStringList{QStringLiteral("burst 100")});
}

// Texts that wait together reach the script's handler together; each still
// once and in order, also when the handler sends meanwhile.
TEST_F(WebSocketScript, ABurstReachesTheHandlerOnceInOrderWhileItSends) {
    const ScriptRun run = script_.run(kWaitFor + QStringLiteral(R"(
        var ws = new ActiveXObject('JxInterFace.JxWebSocket');
        var got = [];
        ws.OnMessage = function (msg) {
            got.push(msg);
            if (msg === '1000') ws.Send('sent at 1000');
        };
        ws.Open('127.0.0.1', Number(WScript.Arguments[0]));
        waitFor(function () { return got.length >= 1; });
        ws.Send('burst 3000');
        waitFor(function () { return got.length >= 3002; });
        var wrong = [];
        for (var i = 1; i <= 3000; ++i) if (got[i] !== String(i)) wrong.push(i);
        print(got.length, got[0], got[3001], 'wrong', wrong.slice(0, 5).join(','));
    )"),
                                      {QString::number(peer_.port())});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral(R"(3002 {"message":"连接成功","action":"0"} sent at 1000 wrong )") + u'\n');
    EXPECT_EQ(peer_.received(), (QStringList{QStringLiteral("burst 3000"), QStringLiteral("sent at 1000")}));
}

// Close inside a burst: the texts received before it, then the closing text,
// all before Close returns; nothing after.
TEST_F(WebSocketScript, AHandlerThatClosesInsideABurstHearsTheRestFirst) {
    const ScriptRun run = script_.run(kWaitFor + QStringLiteral(R"(
        var ws = new ActiveXObject('JxInterFace.JxWebSocket');
        var got = [];
        var closed = -1, heardByReturn = -1;
        ws.OnMessage = function (msg) {
            got.push(msg);
            if (msg === '300') {
                closed = ws.Close();
                heardByReturn = got.length;
            }
        };
        ws.Open('127.0.0.1', Number(WScript.Arguments[0]));
        waitFor(function () { return got.length >= 1; });
        ws.Send('burst 3000');
        waitFor(function () { return closed >= 0; });
        wait(300);
        var numbers = got.slice(1, got.length - 1);
        var inOrder = numbers.length >= 300;
        for (var i = 0; i < numbers.length; ++i) if (numbers[i] !== String(i + 1)) inOrder = false;
        print(closed, inOrder, heardByReturn === got.length, JSON.parse(got[got.length - 1]).action);
    )"),
                                      {QString::number(peer_.port())});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("1 true true 1\n"));
}

struct FailingRow {
    const char* name;
    int burst;
    std::vector<int> breaks;  // the texts at which the handler throws
};

class FailingHandlerInABurst : public WebSocketScript, public ::testing::WithParamInterface<FailingRow> {};

// A handler that throws in the middle of a burst: the error is reported on
// standard error and the rest of the texts still arrive, in order, also
// past the texts that reach the script together.
TEST_P(FailingHandlerInABurst, IsReportedAndTheRestArrive) {
    const FailingRow& row = GetParam();
    QStringList breaks;
    for (int at : row.breaks) breaks << QString::number(at);
    const ScriptRun run = script_.run(kWaitFor + QStringLiteral(R"(
        var ws = new ActiveXObject('JxInterFace.JxWebSocket');
        var burst = Number(WScript.Arguments[1]);
        var breaks = WScript.Arguments[2].split(',');
        var got = [];
        ws.OnMessage = function (msg) {
            got.push(msg);
            if (breaks.indexOf(msg) >= 0) throw new Error('handler broke at ' + msg);
        };
        ws.Open('127.0.0.1', Number(WScript.Arguments[0]));
        waitFor(function () { return got.length >= 1; });
        ws.Send('burst ' + burst);
        waitFor(function () { return got.length >= burst + 1; });
        print(got.slice(1).join(','));
    )"),
                                      {QString::number(peer_.port()), QString::number(row.burst), breaks.join(u',')});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QStringList numbers;
    for (int i = 1; i <= row.burst; ++i) numbers << QString::number(i);
    EXPECT_EQ(run.out, numbers.join(u',') + u'\n');
    for (const QString& at : breaks)
        EXPECT_EQ(run.err.count(QStringLiteral("Error: handler broke at %1\n").arg(at)) +
                      run.err.count(QStringLiteral("Error: handler broke at %1 ").arg(at)),
                  1)
            << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Bursts, FailingHandlerInABurst,
                         ::testing::Values(FailingRow{"Small", 50, {10, 20}},
                                           FailingRow{"ManyRuns", 3000, {10, 1025, 1026, 2999}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebSocketScript, ARefusedPortIsHeardBeforeOpenReturns) {
    const ScriptRun run = script_.run(QStringLiteral(R"(
        var ws = new ActiveXObject('JxInterFace.JxWebSocket');
        var got = [];
        ws.OnMessage = function (msg) { got.push(JSON.parse(msg).action); };
        var opened = ws.Open('127.0.0.1', Number(WScript.Arguments[0]));
        print('open', opened, got.join(','));
    )"),
                                      {QString::number(UnusedPort())});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("open -2 -2\n"));
}

} // namespace
} // namespace jx::test
