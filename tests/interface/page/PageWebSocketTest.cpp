// A page in the browser shell window opens a WebSocket through
// JxInterFace.JxWebSocket to a server peer of the test, receives the server's
// texts and the status texts as OnMessage events, sends and closes.
#include "tests/interface/page/ShellPage.h"
#include "tests/interface/websocket/WebSocketPeer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace jx::test {
namespace {

const QString kConnected = QStringLiteral(R"({"message":"连接成功","action":"0"})");
const QString kDisconnected = QStringLiteral(R"({"message":"连接已断开","action":"1"})");

// The page's handler keeps every text; its functions answer what the
// object's methods answered, or the message of the error they threw.
const QString kSocketPage = QStringLiteral(R"(
    window.got = [];
    var ws = new ActiveXObject('JxInterFace.JxWebSocket');
    ws.OnMessage = function (msg) { got.push(msg); };
    function attempt(call) {
        try { return String(call()); } catch (e) { return 'error: ' + e.message; }
    }
    function openSocket(port) {
        var answer = ws.Open('127.0.0.1', port);
        return answer + '|' + got.length;
    }
    function sendText(text) { return attempt(function () { return ws.Send(text); }); }
    function closeSocket() { return attempt(function () { return ws.Close(); }); }
)");

class PageWebSocket : public ShellPage {
protected:
    void SetUp() override {
        ShellPage::SetUp();
        window_ = openPage(QStringLiteral("socket.html"), kSocketPage);
        ASSERT_NE(window_, nullptr);
    }

    QString port() const { return QString::number(peer_.port()); }

    WebSocketPeer peer_;
};

TEST_F(PageWebSocket, OpensReceivesABurstInOrderSendsAndCloses) {
    // Open answers before the page hears of the connection, which comes once.
    EXPECT_EQ(call(QStringLiteral("openSocket(%1)").arg(port())), QStringLiteral("0|0"));
    ASSERT_TRUE(waitForEntries(QStringLiteral("got"), 1));
    EXPECT_EQ(list(QStringLiteral("got")), QStringList{kConnected});
    EXPECT_EQ(peer_.lastPath(), QStringLiteral("/"));
    EXPECT_EQ(peer_.lastOrigin(), QString());

    // Send answers the bytes it sent; the server's burst reaches the handler
    // whole and in order.
    EXPECT_EQ(call(QStringLiteral("sendText('burst 100')")), QStringLiteral("9"));
    ASSERT_TRUE(waitForEntries(QStringLiteral("got"), 101));
    QStringList expected{kConnected};
    for (int i = 1; i <= 100; ++i) expected << QString::number(i);
    EXPECT_EQ(list(QStringLiteral("got")), expected);

    // Text with quotation marks and a line break goes out and comes back unchanged.
    const QString text = QStringLiteral("门诊 \"挂号\"\n第二行");
    EXPECT_EQ(call(QStringLiteral("sendText(%1)").arg(QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact)) + QStringLiteral("[0]"))),
              QString::number(text.toUtf8().size()));
    ASSERT_TRUE(waitForEntries(QStringLiteral("got"), 102));
    EXPECT_EQ(list(QStringLiteral("got")).back(), text);
    EXPECT_EQ(call(QStringLiteral("sendText('')")), QStringLiteral("error: 指令不能为空！"));

    // Close answers 1 for the connection it closed, and the page hears of it.
    EXPECT_EQ(call(QStringLiteral("closeSocket()")), QStringLiteral("1"));
    ASSERT_TRUE(waitForEntries(QStringLiteral("got"), 103));
    EXPECT_EQ(list(QStringLiteral("got")).back(), kDisconnected);
    EXPECT_EQ(call(QStringLiteral("sendText('late')")), QStringLiteral("error: 没有连接到Socket服务器！"));
    EXPECT_EQ(call(QStringLiteral("closeSocket()")), QStringLiteral("0"));
    EXPECT_EQ(peer_.received(), (QStringList{QStringLiteral("burst 100"), text}));
    EXPECT_TRUE(waitFor([&] { return peer_.openConnections() == 0; }));
    settle(200);
    EXPECT_EQ(call(QStringLiteral("got.length")), QStringLiteral("103"));  // closing twice fired nothing more
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(PageWebSocket, TheServerClosingIsHeardAndTheSocketOpensAgain) {
    EXPECT_EQ(call(QStringLiteral("openSocket(%1)").arg(port())), QStringLiteral("0|0"));
    ASSERT_TRUE(waitForEntries(QStringLiteral("got"), 1));
    EXPECT_EQ(call(QStringLiteral("sendText('close')")), QStringLiteral("5"));
    ASSERT_TRUE(waitForEntries(QStringLiteral("got"), 2));
    EXPECT_EQ(list(QStringLiteral("got")), (QStringList{kConnected, kDisconnected}));
    // No reconnection of its own: the page opens again.
    EXPECT_EQ(call(QStringLiteral("openSocket(%1)").arg(port())), QStringLiteral("0|2"));
    ASSERT_TRUE(waitForEntries(QStringLiteral("got"), 3));
    EXPECT_EQ(list(QStringLiteral("got")).back(), kConnected);
    EXPECT_EQ(peer_.connections(), 2);
}

TEST_F(PageWebSocket, ARefusedPortGivesTheFailureTextAndSendingFails) {
    const QString opened = call(QStringLiteral("openSocket(%1)").arg(UnusedPort()));
    EXPECT_TRUE(opened.startsWith(QStringLiteral("-2|"))) << opened.toStdString();
    // The object fires its text inside Open; the page's script runs again
    // only after the call returned, and then hears it.
    ASSERT_TRUE(waitForEntries(QStringLiteral("got"), 1));
    const QStringList got = list(QStringLiteral("got"));
    ASSERT_EQ(got.size(), 1);
    QJsonParseError error;
    const QJsonObject status = QJsonDocument::fromJson(got.front().toUtf8(), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << got.front().toStdString();
    EXPECT_EQ(status.value(QStringLiteral("action")).toString(), QStringLiteral("-2"));
    EXPECT_FALSE(status.value(QStringLiteral("message")).toString().isEmpty());
    EXPECT_EQ(call(QStringLiteral("sendText('x')")), QStringLiteral("error: 没有连接到Socket服务器！"));
}

} // namespace
} // namespace jx::test
