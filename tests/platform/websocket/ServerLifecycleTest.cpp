// Start, stop, bindings and the protocol log.
#include "RawPeer.h"
#include "ServerFixture.h"

#include "platform/core/Exception.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>

namespace jx::websocket::test {
namespace {

const QByteArray kHixieHandshake = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: WebSocket\r\nConnection: Upgrade\r\n"
                                   "Sec-WebSocket-Key1: 1 2\r\nSec-WebSocket-Key2: 3 4\r\n\r\n12345678";

// Local addresses listening on `port`, as the kernel lists them.
QStringList listeningAddresses(quint16 port) {
    QStringList found;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly)) continue;
        file.readLine();  // header
        while (!file.atEnd()) {
            const QStringList fields = QString::fromLatin1(file.readLine()).simplified().split(QLatin1Char(' '));
            if (fields.size() < 4 || fields[3] != QLatin1String("0A")) continue;  // LISTEN
            const QStringList local = fields[1].split(QLatin1Char(':'));
            if (local.value(1).toUInt(nullptr, 16) == port) found << local.value(0);
        }
    }
    return found;
}

class WebSocketServerLifecycleTest : public ServerFixture {};

TEST_F(WebSocketServerLifecycleTest, StopClosesEveryKindOfConnectionAndStartListensAgain) {
    const quint16 port = startServer();
    ASSERT_EQ(eventsOf("startup").size(), 1u);
    EXPECT_TRUE(server->isActive());

    QWebSocket modern;
    modern.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
    RawPeer old(port);
    old.send(kHixieHandshake);
    RawPeer stream(port);
    stream.send("GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(waitForEvents("connect", 3));

    server->stop();
    EXPECT_FALSE(server->isActive());
    EXPECT_TRUE(server->listeningPorts().isEmpty());
    EXPECT_EQ(server->connectionCount(), 0u);
    ASSERT_EQ(eventsOf("disconnect").size(), 3u);
    EXPECT_EQ(events.back().kind, QStringLiteral("shutdown"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return modern.state() == QAbstractSocket::UnconnectedState; }, 5000));
    EXPECT_TRUE(old.waitForDisconnect());
    EXPECT_TRUE(old.received().endsWith(QByteArray("\xFF\x00", 2)));
    EXPECT_TRUE(stream.waitForDisconnect());
    QTest::qWait(50);
    EXPECT_EQ(eventsOf("disconnect").size(), 3u);  // no second report once the peers are gone

    server->stop();  // stopping a stopped server does nothing
    EXPECT_EQ(eventsOf("shutdown").size(), 1u);

    server->setBindings({Binding{port}});
    server->setActive(true);
    EXPECT_EQ(server->listeningPorts(), QList<quint16>{port});
    QWebSocket again;
    QString reply;
    QObject::connect(&again, &QWebSocket::textMessageReceived, [&](const QString& text) { reply = text; });
    again.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.state() == QAbstractSocket::ConnectedState; }, 5000));
    again.sendTextMessage(QStringLiteral("heartbeat"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return reply == QLatin1String("echo:heartbeat"); }, 5000));
    EXPECT_EQ(eventsOf("startup").size(), 2u);
}

TEST_F(WebSocketServerLifecycleTest, PortThatIsTakenFailsTheStartNamingIt) {
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::LocalHost, 0));
    const quint16 taken = other.serverPort();

    for (const QList<Binding>& bindings : {QList<Binding>{Binding{0}, Binding{taken}},
                                           QList<Binding>{Binding{taken, true}}}) {
        server->setBindings(bindings);
        try {
            server->start();
            FAIL() << "start succeeded on a taken port";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("127.0.0.1:%1").arg(taken))) << e.message().toStdString();
        }
        EXPECT_FALSE(server->isActive());
        EXPECT_TRUE(server->listeningPorts().isEmpty());
    }
    EXPECT_TRUE(eventsOf("startup").empty());

    // The same port twice cannot be had either.
    server->setBindings({Binding{0}});
    const quint16 port = startServer();
    WebSocketServer second;
    second.settings().logEnabled = false;
    second.setBindings({Binding{port}});
    EXPECT_THROW(second.start(), Exception);
    EXPECT_FALSE(second.isActive());
}

TEST_F(WebSocketServerLifecycleTest, ListensOnLoopbackOnly) {
    server->setBindings({Binding{0}, Binding{0}});
    startServer();
    for (const quint16 port : server->listeningPorts()) {
        EXPECT_EQ(listeningAddresses(port), QStringList{QStringLiteral("0100007F")}) << port;
        for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
            if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol) continue;
            RawPeer outside(port, address);
            EXPECT_FALSE(outside.isConnected()) << address.toString().toStdString();
        }
    }
}

TEST_F(WebSocketServerLifecycleTest, ProtocolLogRecordsTheTrafficWithTextsMasked) {
    server->setLogTextFilter([](const QString& text) {
        QString masked = text;
        return masked.replace(QRegularExpression(QStringLiteral("\"cookie\":\"[^\"]*\"")), QStringLiteral("\"cookie\":\"***\""));
    });
    const quint16 port = startServer();
    QWebSocket client;
    QString reply;
    QObject::connect(&client, &QWebSocket::textMessageReceived, [&](const QString& text) { reply = text; });
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }, 5000));
    client.sendTextMessage(QStringLiteral("{\"headers\":{\"cookie\":\"JSESSIONID=abc123\"},\"command\":\"打印\"}"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reply.isEmpty(); }, 5000));
    client.close();
    ASSERT_TRUE(waitForEvents("disconnect", 1));
    server->stop();

    const QString log = logText();
    const QString id = eventsOf("connect").front().connectionId;
    for (const QString& part : {QStringLiteral("listening on 127.0.0.1:%1").arg(port),
                                QStringLiteral("RFC 6455 handshake: GET / HTTP/1.1"),
                                QStringLiteral("[%1] connected RFC6455 from 127.0.0.1").arg(id),
                                QStringLiteral("[%1] in: {\"headers\":{\"cookie\":\"***\"},\"command\":\"打印\"}").arg(id),
                                QStringLiteral("[%1] out: echo:{\"headers\":{\"cookie\":\"***\"}").arg(id),
                                QStringLiteral("[%1] disconnected").arg(id), QStringLiteral("stopped")})
        EXPECT_TRUE(log.contains(part)) << part.toStdString() << "\n" << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("abc123")));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "))
                    .match(log)
                    .hasMatch());
}

TEST_F(WebSocketServerLifecycleTest, RelativeLogNameIsTakenFromTheCurrentFolderAndCanBeSwitchedOff) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    server->settings().logFileName = QStringLiteral("jxlog/websocket.log");
    startServer();
    server->stop();
    QDir::setCurrent(before);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("jxlog/websocket.log"))));

    QTemporaryDir other;
    server->settings().logFileName = other.filePath(QStringLiteral("websocket.log"));
    server->settings().logEnabled = false;
    startServer();
    server->stop();
    EXPECT_FALSE(QFile::exists(other.filePath(QStringLiteral("websocket.log"))));
}

TEST_F(WebSocketServerLifecycleTest, DestroyingARunningServerReportsNothing) {
    const quint16 port = startServer();
    QWebSocket client;
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
    ASSERT_TRUE(waitForEvents("connect", 1));
    const std::size_t before = events.size();
    server.reset();
    EXPECT_EQ(events.size(), before);
    EXPECT_TRUE(QTest::qWaitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }, 5000));
}

} // namespace
} // namespace jx::websocket::test
