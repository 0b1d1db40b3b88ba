// RFC 6455 peers: Qt's own client and a hand-written one.
#include "RawPeer.h"
#include "ServerFixture.h"

#include <QTest>
#include <QWebSocket>

namespace jx::websocket::test {
namespace {

using Protocol = Connection::Protocol;

class WebSocketRfc6455Test : public ServerFixture {
protected:
    std::unique_ptr<RawPeer> handshaken(quint16 port, const QByteArray& extraHeaders = {}) {
        return rfc6455::handshaken(port, &head, extraHeaders);
    }
    static bool nextFrame(RawPeer& peer, rfc6455::Frame& frame) { return rfc6455::nextFrame(peer, frame); }

    QByteArray head;
};

TEST_F(WebSocketRfc6455Test, QtClientRoundTripReportsConnectMessageAndDisconnect) {
    const quint16 port = startServer();
    QWebSocket client;
    QStringList replies;
    QObject::connect(&client, &QWebSocket::textMessageReceived, [&](const QString& text) { replies << text; });
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/print").arg(port)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, 5000));

    client.sendTextMessage(QStringLiteral("{\"rptid\":\"1\",\"command\":\"heartbeat\"}"));
    client.sendTextMessage(QStringLiteral("收到心跳"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies.size() == 2; }, 5000));
    EXPECT_EQ(replies, QStringList({QStringLiteral("echo:{\"rptid\":\"1\",\"command\":\"heartbeat\"}"),
                                    QStringLiteral("echo:收到心跳")}));

    ASSERT_EQ(eventsOf("connect").size(), 1u);
    const Event connect = eventsOf("connect").front();
    EXPECT_EQ(connect.protocol, Protocol::WebSocket);
    for (const auto& message : eventsOf("message")) EXPECT_EQ(message.connectionId, connect.connectionId);
    EXPECT_EQ(server->connections().front()->endpoint().path, QStringLiteral("/print"));

    client.close();
    ASSERT_TRUE(waitForEvents("disconnect", 1));
    EXPECT_EQ(eventsOf("disconnect").front().connectionId, connect.connectionId);
    EXPECT_TRUE(eventsOf("exception").empty());
    EXPECT_EQ(server->connectionCount(), 0u);
}

TEST_F(WebSocketRfc6455Test, MessageSentInSmallFramesArrivesWhole) {
    const quint16 port = startServer();
    QWebSocket client;
    client.setOutgoingFrameSize(7);
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, 5000));

    // Qt's client cuts frames at any byte, so the text is ASCII here; the
    // hand-written peer below sends Chinese fragments.
    QString text;
    for (int i = 0; i < 300; ++i) text += QStringLiteral("row %1;").arg(i);
    client.sendTextMessage(text);
    ASSERT_TRUE(waitForEvents("message", 1));
    QTest::qWait(100);
    EXPECT_EQ(messageTexts(), std::vector<QString>{text});
}

TEST_F(WebSocketRfc6455Test, FragmentsWithPingAndBinaryBetweenGiveOneTextMessage) {
    const quint16 port = startServer();
    auto peer = handshaken(port);
    const QString pieces[] = {QStringLiteral("{\"rptid\":\"7\","), QStringLiteral("\"rptname\":\"销售"),
                              QStringLiteral("单\",\"command\":\"print\"}")};
    const QByteArray whole = (pieces[0] + pieces[1] + pieces[2]).toUtf8();
    peer->send(rfc6455::clientFrame(0x1, pieces[0].toUtf8(), false));
    peer->send(rfc6455::clientFrame(0x9, "are you there"));  // control frames may come between fragments
    peer->send(rfc6455::clientFrame(0x0, pieces[1].toUtf8(), false));
    peer->send(rfc6455::clientFrame(0x0, pieces[2].toUtf8(), true));
    peer->send(rfc6455::clientFrame(0x2, "binary is not a print request"));
    peer->send(rfc6455::clientFrame(0x1, "after"));

    rfc6455::Frame frame;
    ASSERT_TRUE(nextFrame(*peer, frame));
    EXPECT_EQ(frame.opcode, 0xA);  // pong
    EXPECT_EQ(frame.payload, QByteArray("are you there"));
    ASSERT_TRUE(waitForEvents("message", 2));
    EXPECT_EQ(messageTexts(), (std::vector<QString>{QString::fromUtf8(whole), QStringLiteral("after")}));
    ASSERT_TRUE(nextFrame(*peer, frame));
    EXPECT_EQ(frame.opcode, 0x1);
    EXPECT_EQ(QString::fromUtf8(frame.payload), QStringLiteral("echo:") + QString::fromUtf8(whole));
}

TEST_F(WebSocketRfc6455Test, PingsAtTheHeartbeatIntervalAndNeverDropsASilentPeer) {
    server->settings().heartbeatIntervalMs = 80;
    const quint16 port = startServer();
    auto peer = handshaken(port);

    // The peer never answers; the pings go on and the connection stays.
    for (int i = 0; i < 4; ++i) {
        rfc6455::Frame frame;
        ASSERT_TRUE(nextFrame(*peer, frame)) << "ping " << i;
        EXPECT_EQ(frame.opcode, 0x9);
    }
    EXPECT_TRUE(peer->isConnected());
    EXPECT_TRUE(eventsOf("disconnect").empty());

    peer->send(rfc6455::clientFrame(0x1, "still here"));
    rfc6455::Frame frame;
    do ASSERT_TRUE(nextFrame(*peer, frame));
    while (frame.opcode == 0x9);
    EXPECT_EQ(frame.payload, QByteArray("echo:still here"));
}

TEST_F(WebSocketRfc6455Test, OfferedCompressionIsNotTaken) {
    const quint16 port = startServer();
    auto peer = handshaken(port, "Sec-WebSocket-Extensions: permessage-deflate; client_max_window_bits\r\n"
                                 "Sec-WebSocket-Extensions: x-webkit-deflate-frame\r\n");
    EXPECT_FALSE(head.contains("Sec-WebSocket-Extensions")) << head.constData();
    peer->send(rfc6455::clientFrame(0x1, "plain"));
    rfc6455::Frame frame;
    ASSERT_TRUE(nextFrame(*peer, frame));
    EXPECT_EQ(frame.opcode, 0x1);
    EXPECT_EQ(frame.payload, QByteArray("echo:plain"));  // not deflated
}

TEST_F(WebSocketRfc6455Test, BrokenHandshakeIsRefusedAndReported) {
    const quint16 port = startServer();
    RawPeer peer(port);
    peer.send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key: AAAAAAAAAAAAAAAAAAAAAA==\r\nSec-WebSocket-Version: 7\r\n\r\n");
    const QByteArray head = peer.takeHead();
    EXPECT_TRUE(head.startsWith("HTTP/1.1 400")) << head.constData();
    ASSERT_TRUE(waitForEvents("exception", 1));
    EXPECT_TRUE(eventsOf("exception").front().connectionId.isEmpty());
    EXPECT_TRUE(eventsOf("connect").empty());
}

} // namespace
} // namespace jx::websocket::test
