// The WebSocket keys of nerova.ini as the windows hand them to the server,
// and a server started with them.
#include "service/config/NerovaIni.h"
#include "service/config/WebSocketIni.h"

#include "platform/websocket/WebSocketServer.h"

#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace jx::service {
namespace {

class WebSocketIniTest : public ::testing::Test {
protected:
    void write(const QByteArray& systemSection) {
        QFile file(dir.filePath(QStringLiteral("nerova.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[服务器]\r\n地址=https://erp.example.com:8443/jx/\r\n[系统设置]\r\nWEBSOCKET端口=8881\r\n" +
                   systemSection);
    }
    websocket::ServerSettings applied(const QString& address = QStringLiteral("https://erp.example.com:8443/jx/")) {
        websocket::ServerSettings settings;
        ApplyWebSocketIni(NerovaIni(dir.path()), address, settings);
        return settings;
    }
    QTemporaryDir dir;
};

TEST_F(WebSocketIniTest, MissingKeysKeepTheDefaultsAndAllowTheServerAddress) {
    write({});
    const websocket::ServerSettings defaults;
    const auto settings = applied();
    EXPECT_EQ(settings.allowedOrigins, QStringList{QStringLiteral("https://erp.example.com:8443/jx/")});
    EXPECT_EQ(settings.maxConnections, defaults.maxConnections);
    EXPECT_EQ(settings.maxHeldBytesPerConnection, defaults.maxHeldBytesPerConnection);
    EXPECT_EQ(settings.maxHeldBytesTotal, defaults.maxHeldBytesTotal);
    EXPECT_EQ(settings.idleTimeoutMs, defaults.idleTimeoutMs);
    EXPECT_TRUE(applied(QString()).allowedOrigins.isEmpty());
}

TEST_F(WebSocketIniTest, KeysSetTheOriginsAndCaps) {
    write("WEBSOCKET允许来源=http://10.1.2.3:8080, https://b.example.com;http://c.example.com  *\r\n"
          "WEBSOCKET最大连接数=300\r\nWEBSOCKET单连接积压MB=16\r\nWEBSOCKET积压总量MB=0\r\nWEBSOCKET空闲超时秒=60\r\n");
    const auto settings = applied();
    EXPECT_EQ(settings.allowedOrigins,
              (QStringList{QStringLiteral("https://erp.example.com:8443/jx/"), QStringLiteral("http://10.1.2.3:8080"),
                           QStringLiteral("https://b.example.com"), QStringLiteral("http://c.example.com"),
                           QStringLiteral("*")}));
    EXPECT_EQ(settings.maxConnections, 300);
    EXPECT_EQ(settings.maxHeldBytesPerConnection, 16 * 1024 * 1024);
    EXPECT_EQ(settings.maxHeldBytesTotal, 0);  // no limit
    EXPECT_EQ(settings.idleTimeoutMs, 60 * 1000);
}

TEST_F(WebSocketIniTest, NumbersThatAreNoneKeepTheDefaults) {
    write("WEBSOCKET最大连接数=many\r\nWEBSOCKET单连接积压MB=-5\r\nWEBSOCKET积压总量MB=99999999999\r\n"
          "WEBSOCKET空闲超时秒=\r\n");
    const websocket::ServerSettings defaults;
    const auto settings = applied();
    EXPECT_EQ(settings.maxConnections, defaults.maxConnections);
    EXPECT_EQ(settings.maxHeldBytesPerConnection, defaults.maxHeldBytesPerConnection);
    EXPECT_EQ(settings.maxHeldBytesTotal, defaults.maxHeldBytesTotal);
    EXPECT_EQ(settings.idleTimeoutMs, defaults.idleTimeoutMs);
}

// A page of the configured address is let in, one of another site is not.
TEST_F(WebSocketIniTest, ServerStartedWithTheKeysAdmitsTheWebApplicationsPages) {
    write("WEBSOCKET允许来源=http://10.1.2.3:8080\r\n");
    websocket::WebSocketServer server;
    server.settings().logEnabled = false;
    ApplyWebSocketIni(NerovaIni(dir.path()), QStringLiteral("https://erp.example.com:8443/jx/"), server.settings());
    server.setBindings({websocket::Binding{0}});
    server.start();
    const quint16 port = server.listeningPorts().value(0);

    auto statusFor = [port](const QByteArray& origin) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000)) return 0;
        socket.write("GET /events HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: " + origin + "\r\n\r\n");
        QByteArray answer;
        (void)QTest::qWaitFor([&] {
            answer += socket.readAll();
            return answer.contains("\r\n\r\n");
        }, 5000);
        return answer.mid(9, 3).toInt();
    };
    EXPECT_EQ(statusFor("https://erp.example.com:8443"), 200);
    EXPECT_EQ(statusFor("http://10.1.2.3:8080"), 200);
    EXPECT_EQ(statusFor("https://other.example.com"), 403);
}

} // namespace
} // namespace jx::service
