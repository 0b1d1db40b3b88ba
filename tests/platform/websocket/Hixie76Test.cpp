// Draft-76 peers written out byte by byte; the expected handshake answers are
// worked out here from the draft's own algorithm.
#include "RawPeer.h"
#include "ServerFixture.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTest>

namespace jx::websocket::test {
namespace {

// The draft's rule: the key's digits as one number, divided by its spaces.
quint32 keyValue(const QByteArray& key) {
    quint64 digits = 0;
    int spaces = 0;
    for (char c : key) {
        if (c >= '0' && c <= '9') digits = digits * 10 + (c - '0');
        if (c == ' ') ++spaces;
    }
    return quint32(digits / spaces);
}

QByteArray expectedAnswer(const QByteArray& key1, const QByteArray& key2, const QByteArray& key3) {
    QByteArray challenge;
    for (quint32 value : {keyValue(key1), keyValue(key2)})
        for (int shift = 24; shift >= 0; shift -= 8) challenge += char((value >> shift) & 0xFF);
    challenge += key3;
    return QCryptographicHash::hash(challenge, QCryptographicHash::Md5);
}

// A key as browsers make them: value times spaces, with spaces and noise
// characters strewn among the digits.
QByteArray makeKey(quint32 value, int spaces, QRandomGenerator& random) {
    QByteArray key = QByteArray::number(quint64(value) * quint64(spaces));
    const QByteArray noise = "!\"#$%&'()*+,-./:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
    for (int i = 0; i < 5; ++i) key.insert(random.bounded(int(key.size()) + 1), noise[random.bounded(int(noise.size()))]);
    for (int i = 0; i < spaces; ++i) key.insert(1 + random.bounded(int(key.size()) - 1), ' ');
    return key;
}

QByteArray handshake(quint16 port, const QByteArray& key1, const QByteArray& key2, const QByteArray& path = "/demo") {
    return "GET " + path + " HTTP/1.1\r\n"
           "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n"
           "Connection: Upgrade\r\n"
           "Sec-WebSocket-Key2: " + key2 + "\r\n"
           "Sec-WebSocket-Protocol: sample\r\n"
           "Upgrade: WebSocket\r\n"
           "Sec-WebSocket-Key1: " + key1 + "\r\n"
           "Origin: http://example.com\r\n"
           "\r\n";
}

QByteArray textFrame(const QString& text) { return '\x00' + text.toUtf8() + '\xFF'; }

class WebSocketHixie76Test : public ServerFixture {
protected:
    // The published example handshake comes from a page of this origin.
    void SetUp() override {
        ServerFixture::SetUp();
        server->settings().allowedOrigins = {QStringLiteral("http://example.com")};
    }

    std::unique_ptr<RawPeer> handshaken(quint16 port, const QByteArray& afterKey = {}) {
        auto peer = std::make_unique<RawPeer>(port);
        const QByteArray key1 = "4 @1  46546xW%0l 1 5", key2 = "12998 5 Y3 1  .P00", key3 = "^n:ds[4U";
        peer->send(handshake(port, key1, key2) + key3 + afterKey);
        const QByteArray head = peer->takeHead();
        EXPECT_TRUE(head.startsWith("HTTP/1.1 101")) << head.constData();
        EXPECT_TRUE(peer->waitForBytes(16));
        EXPECT_EQ(peer->take(16), expectedAnswer(key1, key2, key3));
        return peer;
    }
};

TEST_F(WebSocketHixie76Test, AnswersThePublishedExampleHandshake) {
    const quint16 port = startServer();
    RawPeer peer(port);
    peer.send(handshake(port, "4 @1  46546xW%0l 1 5", "12998 5 Y3 1  .P00") + "^n:ds[4U");
    const QByteArray head = peer.takeHead();
    EXPECT_TRUE(head.startsWith("HTTP/1.1 101 WebSocket Protocol Handshake\r\n")) << head.constData();
    EXPECT_TRUE(head.contains("\r\nUpgrade: WebSocket\r\n"));
    EXPECT_TRUE(head.contains("\r\nConnection: Upgrade\r\n"));
    EXPECT_TRUE(head.contains("\r\nSec-WebSocket-Origin: http://example.com\r\n"));
    EXPECT_TRUE(head.contains("\r\nSec-WebSocket-Location: ws://127.0.0.1:" + QByteArray::number(port) + "/demo\r\n"));
    EXPECT_TRUE(head.contains("\r\nSec-WebSocket-Protocol: sample\r\n"));
    ASSERT_TRUE(peer.waitForBytes(16));
    EXPECT_EQ(peer.take(16), QByteArray("8jKS'y:G*Co,Wxa-"));

    ASSERT_TRUE(waitForEvents("connect", 1));
    EXPECT_EQ(eventsOf("connect").front().protocol, Connection::Protocol::Hixie76);
}

TEST_F(WebSocketHixie76Test, AnswersKeysOfEveryShape) {
    const quint16 port = startServer();
    QRandomGenerator random(76);
    const struct {
        quint32 value1;
        int spaces1;
        quint32 value2;
        int spaces2;
    } cases[] = {
        {0, 1, 0, 1},
        {0xFFFFFFFFu, 1, 1, 12},
        {155712099u, 12, 173347027u, 5},
        {0x7FFFFFFFu, 3, 0x80000000u, 2},
        {42, 10, 4000000000u, 4},
    };
    for (const auto& c : cases) {
        const QByteArray key1 = makeKey(c.value1, c.spaces1, random);
        const QByteArray key2 = makeKey(c.value2, c.spaces2, random);
        QByteArray key3(8, '\0');
        for (auto& b : key3) b = char(random.bounded(256));
        RawPeer peer(port);
        peer.send(handshake(port, key1, key2, "/") + key3);
        const QByteArray head = peer.takeHead();
        ASSERT_TRUE(head.startsWith("HTTP/1.1 101")) << key1.constData() << " / " << key2.constData();
        ASSERT_TRUE(peer.waitForBytes(16));
        EXPECT_EQ(peer.take(16), expectedAnswer(key1, key2, key3)) << key1.constData() << " / " << key2.constData();
    }
}

TEST_F(WebSocketHixie76Test, RefusesKeysThatDoNotDivide) {
    const quint16 port = startServer();
    const struct {
        QByteArray key1, key2;
        bool accepted;
    } cases[] = {
        {"1 0", "7 7", true},               // 10 / 1 and 77 / 1
        {"1234567", "1 2", false},          // no space in the first key
        {"12 3 45", "1 1", false},          // 12345 is no multiple of 2
        {"99999999999 9 ", "1 1", false},   // quotient beyond 32 bits
    };
    for (const auto& c : cases) {
        RawPeer peer(port);
        peer.send(handshake(port, c.key1, c.key2) + "12345678");
        const QByteArray head = peer.takeHead();
        EXPECT_TRUE(head.startsWith(c.accepted ? "HTTP/1.1 101" : "HTTP/1.1 400"))
            << c.key1.constData() << " / " << c.key2.constData() << ": " << head.constData();
        if (!c.accepted) {
            EXPECT_TRUE(peer.waitForDisconnect());
        }
    }
    EXPECT_EQ(eventsOf("connect").size(), 1u);
}

TEST_F(WebSocketHixie76Test, FramesTravelBothWaysAlsoWhenSplitOrJoined) {
    const quint16 port = startServer();
    // The first frame comes in the same packet as the handshake's key bytes.
    auto peer = handshaken(port, textFrame(QStringLiteral("first")));
    const QByteArray joined = textFrame(QStringLiteral("{\"command\":\"heartbeat\"}")) + textFrame(QStringLiteral("收到心跳"));
    peer->send(joined);
    const QByteArray split = textFrame(QStringLiteral("分成两半的消息"));
    peer->send(split.left(7));  // cuts a UTF-8 sequence in two
    QTest::qWait(50);
    peer->send(split.mid(7));
    peer->send(QByteArray("\x80\x03xyz", 5));  // a length-prefixed frame is skipped

    ASSERT_TRUE(waitForEvents("message", 4));
    EXPECT_EQ(messageTexts(), (std::vector<QString>{QStringLiteral("first"), QStringLiteral("{\"command\":\"heartbeat\"}"),
                                                     QStringLiteral("收到心跳"), QStringLiteral("分成两半的消息")}));
    QByteArray expected;
    for (const auto& text : messageTexts()) expected += textFrame(QStringLiteral("echo:") + text);
    ASSERT_TRUE(peer->waitForBytes(expected.size()));
    EXPECT_EQ(peer->received(), expected);
}

TEST_F(WebSocketHixie76Test, ClosingHandshakeEndsQuietlyAndADropIsAnException) {
    const quint16 port = startServer();
    auto polite = handshaken(port);
    polite->send(QByteArray("\xFF\x00", 2));
    ASSERT_TRUE(polite->waitForDisconnect());
    EXPECT_EQ(polite->received(), QByteArray("\xFF\x00", 2));
    ASSERT_TRUE(waitForEvents("disconnect", 1));
    QTest::qWait(50);
    EXPECT_TRUE(eventsOf("exception").empty());

    auto rude = handshaken(port);
    ASSERT_TRUE(waitForEvents("connect", 2));
    rude->abort();
    ASSERT_TRUE(waitForEvents("disconnect", 2));
    ASSERT_EQ(eventsOf("exception").size(), 1u);
    EXPECT_EQ(eventsOf("exception").front().connectionId, eventsOf("connect").back().connectionId);
}

} // namespace
} // namespace jx::websocket::test
