// Limits that keep pages from piling up memory or connections: messages held
// back while the handler runs (per connection and in all) and connections
// from which nothing arrives.
#include "RawPeer.h"
#include "ServerFixture.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWebSocket>

namespace jx::websocket::test {
namespace {

struct Page {
    explicit Page(quint16 port) {
        QObject::connect(&socket, &QWebSocket::disconnected, [this] { closeCode = socket.closeCode(); });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
        (void)QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    bool waitForClose() {
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    }
    QWebSocket socket;
    int closeCode = 0;
};

// A handler that runs the test's scenario inside a modal loop on "block",
// as a preview or a message box would.
class WebSocketHeldBackTest : public ServerFixture {
protected:
    void SetUp() override {
        ServerFixture::SetUp();
        server->OnMessage = [this](Connection&, const QString& text) {
            events.push_back({QStringLiteral("message"), {}, Connection::Protocol::WebSocket, text});
            if (text != QLatin1String("block")) return;
            QEventLoop loop;
            QTimer::singleShot(0, &loop, [&] {
                if (scenario_) scenario_();
                scenarioRan_ = true;
                loop.quit();
            });
            loop.exec();
        };
    }
    // Sends "block" from `page` and runs `scenario` while its handler runs.
    void whileBlocked(Page& page, std::function<void()> scenario) {
        scenario_ = std::move(scenario);
        page.socket.sendTextMessage(QStringLiteral("block"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return scenarioRan_; }, 30000));
    }
    bool waitForHeld(qint64 bytes) {
        return QTest::qWaitFor([&] { return server->heldBytes() == bytes; }, 5000);
    }
    static QString text(int units, char fill) { return QString(units, QLatin1Char(fill)); }

private:
    std::function<void()> scenario_;
    bool scenarioRan_ = false;
};

TEST_F(WebSocketHeldBackTest, ConnectionPassingItsShareIsClosedWith1008) {
    server->settings().maxHeldBytesPerConnection = 200;
    const quint16 port = startServer();
    Page a(port), b(port);
    whileBlocked(a, [&] {
        a.socket.sendTextMessage(text(60, 'a'));  // 120 bytes held
        ASSERT_TRUE(waitForHeld(120));
        b.socket.sendTextMessage(text(60, 'b'));  // another connection's share
        ASSERT_TRUE(waitForHeld(240));
        a.socket.sendTextMessage(text(50, 'c'));  // 220 bytes for a: refused
        ASSERT_TRUE(a.waitForClose());
        EXPECT_EQ(a.closeCode, 1008);
        EXPECT_EQ(b.socket.state(), QAbstractSocket::ConnectedState);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !warnings().empty(); }, 5000));
        EXPECT_TRUE(warnings().front().contains(QStringLiteral("for this connection would pass 200 bytes")))
            << warnings().front().toStdString();
    });
    // What was held before the refusal is still served, in order.
    ASSERT_TRUE(waitForEvents("message", 3));
    EXPECT_EQ(messageTexts(), (std::vector<QString>{QStringLiteral("block"), text(60, 'a'), text(60, 'b')}));
    EXPECT_EQ(server->heldBytes(), 0);
}

TEST_F(WebSocketHeldBackTest, MessagePassingTheTotalClosesItsConnection) {
    server->settings().maxHeldBytesTotal = 300;
    const quint16 port = startServer();
    Page a(port), b(port), c(port);
    whileBlocked(a, [&] {
        a.socket.sendTextMessage(text(70, 'a'));
        ASSERT_TRUE(waitForHeld(140));
        b.socket.sendTextMessage(text(70, 'b'));
        ASSERT_TRUE(waitForHeld(280));
        c.socket.sendTextMessage(text(20, 'c'));  // 320 in all
        ASSERT_TRUE(c.waitForClose());
        EXPECT_EQ(c.closeCode, 1008);
        EXPECT_EQ(server->heldBytes(), 280);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !warnings().empty(); }, 5000));
        EXPECT_TRUE(warnings().front().contains(QStringLiteral("for all connections would pass 300 bytes")));
    });
    ASSERT_TRUE(waitForEvents("message", 3));
}

// What has arrived of a message that is not whole yet counts towards the
// total as it comes: a page cannot pile up memory by never finishing one.
TEST_F(WebSocketHeldBackTest, UnfinishedMessagePassingTheTotalClosesItsConnection) {
    server->settings().maxHeldBytesTotal = 300;
    const quint16 port = startServer();
    Page a(port), b(port);
    const auto c = rfc6455::handshaken(port);
    whileBlocked(a, [&] {
        b.socket.sendTextMessage(text(70, 'b'));
        ASSERT_TRUE(waitForHeld(140));
        c->send(rfc6455::clientFrame(0x1, QByteArray(100, 'c'), false));  // 240 in all: fits
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->partialBytes() == 100; }, 5000));
        c->send(rfc6455::clientFrame(0x0, QByteArray(100, 'c'), false));  // 340 in all
        rfc6455::Frame frame;
        ASSERT_TRUE(rfc6455::nextNonPing(*c, frame));
        EXPECT_EQ(frame.opcode, 0x8);
        EXPECT_EQ(rfc6455::closeCode(frame), 1008);
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->partialBytes() == 0; }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !warnings().empty(); }, 5000));
        EXPECT_TRUE(warnings().front().contains(QStringLiteral("unfinished message of 200 bytes")))
            << warnings().front().toStdString();
        EXPECT_TRUE(warnings().front().contains(QStringLiteral("for all connections would pass 300 bytes")));
        EXPECT_EQ(server->heldBytes(), 140);
    });
    ASSERT_TRUE(waitForEvents("message", 2));
    EXPECT_EQ(messageTexts(), (std::vector<QString>{QStringLiteral("block"), text(70, 'b')}));
}

// Parts that fit are taken, and the message arrives whole once finished.
TEST_F(WebSocketHeldBackTest, UnfinishedMessageWithinTheTotalArrivesWhole) {
    server->settings().maxHeldBytesTotal = 300;
    const quint16 port = startServer();
    Page a(port), b(port);
    const auto c = rfc6455::handshaken(port);
    whileBlocked(a, [&] {
        c->send(rfc6455::clientFrame(0x1, QByteArray(40, 'c'), false));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->partialBytes() == 40; }, 5000));
        b.socket.sendTextMessage(text(100, 'b'));  // 200 + 40
        ASSERT_TRUE(waitForHeld(200));
        c->send(rfc6455::clientFrame(0x0, QByteArray(10, 'c'), true));  // 200 + 2 * 50: just fits
        ASSERT_TRUE(waitForHeld(300));
        EXPECT_EQ(server->partialBytes(), 0);
        EXPECT_TRUE(c->isConnected());
    });
    ASSERT_TRUE(waitForEvents("message", 3));
    EXPECT_EQ(messageTexts(), (std::vector<QString>{QStringLiteral("block"), text(100, 'b'), text(50, 'c')}));
    EXPECT_TRUE(warnings().empty());
}

TEST_F(WebSocketHeldBackTest, OneMessageIsAlwaysTakenWhateverItsSize) {
    server->settings().maxHeldBytesPerConnection = 10;
    server->settings().maxHeldBytesTotal = 10;
    const quint16 port = startServer();
    Page a(port), b(port);
    whileBlocked(a, [&] {
        b.socket.sendTextMessage(text(500, 'b'));
        ASSERT_TRUE(waitForHeld(1000));
    });
    ASSERT_TRUE(waitForEvents("message", 2));
    EXPECT_EQ(b.socket.state(), QAbstractSocket::ConnectedState);
}

TEST_F(WebSocketHeldBackTest, PostBeyondTheCapGets503AndTheStreamStays) {
    server->settings().maxHeldBytesPerConnection = 20;
    const quint16 port = startServer();
    Page a(port);
    RawPeer stream(port);
    stream.send("GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(stream.waitFor([](const QByteArray& d) {
        const qsizetype event = d.indexOf("event: connection\ndata: ");
        return event >= 0 && d.indexOf("\n\n", event) > 0;
    }));
    const QByteArray start = stream.received();
    const qsizetype idAt = start.indexOf("data: ", start.indexOf("event: connection")) + 6;
    const QByteArray id = start.mid(idAt, start.indexOf('\n', idAt) - idAt);

    auto post = [&](const QByteArray& body) {
        RawPeer poster(port);
        poster.send("POST /send?id=" + id + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                    QByteArray::number(body.size()) + "\r\n\r\n" + body);
        return poster.takeHead().mid(9, 3).toInt();
    };
    whileBlocked(a, [&] {
        EXPECT_EQ(post("0123456789"), 204);
        EXPECT_EQ(post("abcdefghij"), 503);
        EXPECT_EQ(stream.socket().state(), QAbstractSocket::ConnectedState);
    });
    ASSERT_TRUE(waitForEvents("message", 2));
    EXPECT_EQ(post("after"), 204);
}

class WebSocketIdleTest : public ServerFixture {};

// A peer that answers pings stays; one that sends nothing after its
// handshake is closed with 1008.
TEST_F(WebSocketIdleTest, SilentConnectionIsClosedAndALivePageStays) {
    server->settings().heartbeatIntervalMs = 100;
    server->settings().idleTimeoutMs = 1500;
    const quint16 port = startServer();
    Page live(port);  // Qt's client answers every ping
    ASSERT_EQ(live.socket.state(), QAbstractSocket::ConnectedState);
    auto silent = rfc6455::handshaken(port);

    rfc6455::Frame frame;
    ASSERT_TRUE(rfc6455::nextNonPing(*silent, frame, 10000));
    EXPECT_EQ(frame.opcode, 0x8);
    EXPECT_EQ(rfc6455::closeCode(frame), 1008);
    EXPECT_TRUE(silent->waitForDisconnect());
    EXPECT_EQ(live.socket.state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(logText().contains(QStringLiteral("closed with 1008: nothing received for 1.5 s")));
}

TEST_F(WebSocketIdleTest, SilentDraft76ConnectionIsClosed) {
    server->settings().idleTimeoutMs = 200;
    const quint16 port = startServer();
    RawPeer peer(port);
    peer.send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: WebSocket\r\nConnection: Upgrade\r\n"
              "Sec-WebSocket-Key1: 1 2\r\nSec-WebSocket-Key2: 3 4\r\n\r\n12345678");
    ASSERT_TRUE(peer.waitForText(QByteArray("\xFF\x00", 2), 10000));  // the closing frame
    EXPECT_TRUE(peer.waitForDisconnect());
    ASSERT_TRUE(waitForEvents("disconnect", 1));
}

} // namespace
} // namespace jx::websocket::test
