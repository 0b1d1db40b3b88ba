// A script run by jxscript opens a WebSocket through JxInterFace.JxWebSocket
// and receives the server's texts as OnMessage events.
#include "tests/interface/websocket/WebSocketPeer.h"
#include "tests/platform/activex/LibraryFixtures.h"
#include "tests/service/support/RegistrySandbox.h"
#include "tests/tools/jxscript/ScriptProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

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
