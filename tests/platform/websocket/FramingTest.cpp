// RFC 6455 messages as pages really send them: split into frames anywhere,
// also inside a character; texts that are not valid UTF-8; and frames that
// break the protocol.
#include "RawPeer.h"
#include "ServerFixture.h"

#include "platform/websocket/Rfc6455.h"

#include <QTest>
#include <QWebSocket>

namespace jx::websocket::test {
namespace {

const QChar kReplacement(0xFFFD);

class WebSocketFramingTest : public ServerFixture {};

// Qt's client cuts a message into frames of 512 KiB whatever the bytes are;
// with three-byte characters every cut falls inside one.
TEST_F(WebSocketFramingTest, LargeChineseMessageCutInsideCharactersArrivesWhole) {
    const quint16 port = startServer();
    QWebSocket client;
    QStringList replies;
    QObject::connect(&client, &QWebSocket::textMessageReceived, [&](const QString& text) { replies << text; });
    ASSERT_EQ(client.outgoingFrameSize(), 512u * 1024u);
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, 5000));

    const QString characters = QStringLiteral("销售单商品名称规格数量金额合计");
    QString text;
    for (int i = 0; text.size() < 500 * 1024; ++i) text += characters[i % characters.size()];
    const QByteArray wire = text.toUtf8();
    ASSERT_GT(wire.size(), 2 * 512 * 1024);
    for (qsizetype cut = 512 * 1024; cut < wire.size(); cut += 512 * 1024)
        ASSERT_EQ(quint8(wire[cut]) & 0xC0, 0x80) << "frame boundary at " << cut << " is not inside a character";

    client.sendTextMessage(text);
    ASSERT_TRUE(waitForEvents("message", 1, 20000));
    EXPECT_TRUE(messageTexts().front() == text);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !replies.isEmpty(); }, 20000));
    EXPECT_TRUE(replies.front() == QStringLiteral("echo:") + text);
    EXPECT_EQ(client.state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(eventsOf("exception").empty());
}

TEST_F(WebSocketFramingTest, FragmentBoundaryInsideACharacterOfTheRawPeer) {
    const quint16 port = startServer();
    auto peer = rfc6455::handshaken(port);
    const QByteArray whole = QStringLiteral("{\"rptname\":\"销售单\"}").toUtf8();
    const qsizetype inside = whole.indexOf("\xE9\x94\x80") + 1;  // after the first byte of 销
    peer->send(rfc6455::clientFrame(0x1, whole.left(inside), false));
    peer->send(rfc6455::clientFrame(0x0, whole.mid(inside, 1), false));
    peer->send(rfc6455::clientFrame(0x0, whole.mid(inside + 1), true));
    ASSERT_TRUE(waitForEvents("message", 1));
    EXPECT_EQ(messageTexts(), std::vector<QString>{QString::fromUtf8(whole)});
}

struct BrokenText {
    const char* name;
    QByteArray bytes;
    QString delivered;
};

void PrintTo(const BrokenText& c, std::ostream* os) { *os << c.name; }

class WebSocketBrokenTextTest : public ServerFixture, public ::testing::WithParamInterface<BrokenText> {};

// The server does not validate UTF-8: the text arrives with the broken
// bytes replaced and the connection goes on.
TEST_P(WebSocketBrokenTextTest, IsDeliveredWithReplacementsAndTheConnectionStays) {
    const BrokenText& c = GetParam();
    const quint16 port = startServer();
    auto peer = rfc6455::handshaken(port);
    peer->send(rfc6455::clientFrame(0x1, c.bytes));
    peer->send(rfc6455::clientFrame(0x1, "next"));
    ASSERT_TRUE(waitForEvents("message", 2));
    EXPECT_EQ(messageTexts(), (std::vector<QString>{c.delivered, QStringLiteral("next")}));
    rfc6455::Frame frame;
    ASSERT_TRUE(rfc6455::nextNonPing(*peer, frame));
    EXPECT_EQ(frame.opcode, 0x1);
    ASSERT_TRUE(rfc6455::nextNonPing(*peer, frame));
    EXPECT_EQ(frame.payload, QByteArray("echo:next"));
    EXPECT_TRUE(peer->isConnected());
    EXPECT_TRUE(eventsOf("disconnect").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WebSocketBrokenTextTest,
    ::testing::Values(
        BrokenText{"invalid_byte", QByteArray("a\xFF" "b"), QStringLiteral("a") + kReplacement + QStringLiteral("b")},
        BrokenText{"lone_surrogate", QByteArray("x\xED\xA0\x80y"), QStringLiteral("x") + QString(3, kReplacement) + QStringLiteral("y")},
        BrokenText{"truncated_at_end", QByteArray("单\xE5\x8D"), QStringLiteral("单") + QString(2, kReplacement)},
        BrokenText{"overlong_slash", QByteArray("\xC0\xAF"), QString(2, kReplacement)}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadFrame {
    const char* name;
    QByteArray bytes;
    quint16 code;
};

void PrintTo(const BadFrame& c, std::ostream* os) { *os << c.name; }

QByteArray unmasked(quint8 opcode, const QByteArray& payload) {
    return QByteArray(1, char(0x80 | opcode)) + char(payload.size()) + payload;
}

class WebSocketBadFrameTest : public ServerFixture, public ::testing::WithParamInterface<BadFrame> {};

TEST_P(WebSocketBadFrameTest, ClosesWithTheMatchingCode) {
    const BadFrame& c = GetParam();
    server->settings().maxMessageBytes = 1024;
    const quint16 port = startServer();
    auto peer = rfc6455::handshaken(port);
    peer->send(c.bytes);
    rfc6455::Frame frame;
    ASSERT_TRUE(rfc6455::nextNonPing(*peer, frame));
    EXPECT_EQ(frame.opcode, 0x8);
    EXPECT_EQ(rfc6455::closeCode(frame), c.code);
    EXPECT_TRUE(peer->waitForDisconnect());
    ASSERT_TRUE(waitForEvents("disconnect", 1));
    EXPECT_TRUE(eventsOf("message").empty());
    EXPECT_EQ(eventsOf("exception").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, WebSocketBadFrameTest,
    ::testing::Values(BadFrame{"unmasked_text", unmasked(0x1, "print"), 1002},
                      BadFrame{"unmasked_ping", unmasked(0x9, ""), 1002},
                      BadFrame{"continuation_first", rfc6455::clientFrame(0x0, "x"), 1002},
                      BadFrame{"reserved_bits", QByteArray(1, char(0xC1)) + rfc6455::clientFrame(0x1, "x").mid(1), 1002},
                      BadFrame{"fragmented_ping", rfc6455::clientFrame(0x9, "x", false), 1002},
                      BadFrame{"over_the_size_limit", rfc6455::clientFrame(0x1, QByteArray(2000, 'a')), 1009}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebSocketFramingTest, ClosingFrameIsAnsweredWithTheSameCode) {
    const quint16 port = startServer();
    auto peer = rfc6455::handshaken(port);
    peer->send(rfc6455::clientFrame(0x8, QByteArray("\x03\xE9" "bye", 5)));  // 1001 going away
    rfc6455::Frame frame;
    ASSERT_TRUE(rfc6455::nextNonPing(*peer, frame));
    EXPECT_EQ(rfc6455::closeCode(frame), 1001);
    EXPECT_TRUE(peer->waitForDisconnect());
    ASSERT_TRUE(waitForEvents("disconnect", 1));
    EXPECT_TRUE(eventsOf("exception").empty());
}

// However the bytes of a stream arrive, the reader hands out the same
// messages and control frames.
class FrameReaderChunksTest : public ::testing::TestWithParam<int> {};

using Reader = jx::websocket::rfc6455::FrameReader;

TEST_P(FrameReaderChunksTest, SameMessagesWhateverTheReadSizes) {
    const QByteArray text = QStringLiteral("销售单：合计¥100").toUtf8();
    const QByteArray stream = rfc6455::clientFrame(0x1, text.left(4), false) + rfc6455::clientFrame(0x9, "p") +
                              rfc6455::clientFrame(0x0, text.mid(4, 9), false) +
                              rfc6455::clientFrame(0x0, text.mid(13), true) +
                              rfc6455::clientFrame(0x1, QByteArray(70000, 'x')) +
                              rfc6455::clientFrame(0x8, QByteArray("\x03\xE8", 2));
    Reader reader(1 << 20);
    QStringList seen;
    for (qsizetype at = 0; at < stream.size(); at += GetParam()) {
        reader.append(stream.mid(at, GetParam()));
        Reader::Frame frame;
        for (auto result = reader.next(frame); result != Reader::Result::NeedMore;
             result = reader.next(frame)) {
            ASSERT_NE(result, Reader::Result::Error) << frame.error.toStdString();
            if (result == Reader::Result::Text)
                seen << (frame.text.size() > 100 ? QStringLiteral("long %1").arg(frame.text.size()) : frame.text);
            if (result == Reader::Result::Ping) seen << QStringLiteral("ping ") + QString::fromUtf8(frame.payload);
            if (result == Reader::Result::Close) seen << QStringLiteral("close %1").arg(frame.code);
        }
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("ping p"), QString::fromUtf8(text), QStringLiteral("long 70000"),
                                 QStringLiteral("close 1000")}));
    EXPECT_EQ(reader.heldBytes(), 0);
}

INSTANTIATE_TEST_SUITE_P(ReadSizes, FrameReaderChunksTest, ::testing::Values(1, 3, 7, 4096, 1 << 20));

} // namespace
} // namespace jx::websocket::test
