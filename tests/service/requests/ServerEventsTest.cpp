// The server's start, stop and errors as the browser shell window reports
// them, its bindings, and the port texts it refuses.
#include "RequestServerFixture.h"

#include "platform/core/Exception.h"
#include "service/requests/ServicePort.h"

#include <QNetworkInterface>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace jx::test {
namespace {

using service::PrintRequestServer;
using service::RequestStyle;

class ServerEvents : public RequestServerFixture {};

TEST_F(ServerEvents, StartAndStopAreLoggedWithTheirBalloons) {
    QSystemTrayIcon icon;
    PrintRequestServer server(RequestStyle::BrowserShell, window.get());
    server.sgcWebSocketServer1().settings().logFileName = dir.filePath(QStringLiteral("websocket.log"));
    server.attachTrayIcon(&icon);
    int started = 0;
    int stopped = 0;
    QObject::connect(&server, &PrintRequestServer::serverStarted, [&] { ++started; });
    QObject::connect(&server, &PrintRequestServer::serverStopped, [&] { ++stopped; });

    const LogCapture capture;
    const quint16 port = StartOnFreePort(server);
    ASSERT_NE(port, 0);
    EXPECT_TRUE(server.isActive());
    EXPECT_TRUE(icon.isVisible());
    EXPECT_EQ(capture.lines(), std::vector<std::string>{Line("Error", QStringLiteral("websocket startup."))});

    // Both bindings listen on the loopback address only.
    const QList<quint16> ports = server.listeningPorts();
    ASSERT_EQ(ports.size(), 2);
    EXPECT_EQ(ports[0], port);
    for (quint16 listening : ports) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, listening);
        EXPECT_TRUE(probe.waitForConnected(3000)) << listening;
        // Not reachable through any other address of this machine.
        for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
            if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol) continue;
            QTcpSocket outside;
            outside.connectToHost(address, listening);
            EXPECT_FALSE(outside.waitForConnected(3000)) << address.toString().toStdString() << ":" << listening;
        }
    }

    icon.hide();
    server.Stop();
    EXPECT_FALSE(server.isActive());
    EXPECT_TRUE(icon.isVisible());
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{Line("Error", QStringLiteral("websocket startup.")),
                                                         Line("Error", QStringLiteral("websocket shutdown."))}));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(stopped, 1);
}

TEST_F(ServerEvents, ConnectionErrorsAreLoggedAsExceptions) {
    startServer(RequestStyle::BrowserShell);
    const LogCapture capture;
    {
        Draft76Client dropping(port());
        ASSERT_TRUE(dropping.isConnected());
        dropping.abort();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !capture.lines().empty(); }, 5000));
    const std::string line = capture.lines().front();
    EXPECT_EQ(line.rfind(Line("Error", QStringLiteral("websocket exception：")), 0), 0u) << line;
    EXPECT_GT(line.size(), Line("Error", QStringLiteral("websocket exception：")).size());
}

TEST_F(ServerEvents, DraftSeventySixPagesAreServedToo) {
    startServer(RequestStyle::BrowserShell);
    Draft76Client old(port());
    ASSERT_TRUE(old.isConnected());
    old.send(QStringLiteral(R"({"rptid":"1","command":"heartbeat"})"));
    ASSERT_TRUE(old.waitForReplies(1));
    EXPECT_EQ(old.replies(), QStringList{QStringLiteral("收到心跳")});
}

// A refused port leaves the server stopped and says why.
TEST_F(ServerEvents, PortTextsOutsideOneTo65535AreRefused) {
    PrintRequestServer server(RequestStyle::BrowserShell, window.get());
    const std::pair<QString, QString> refused[] = {
        {QStringLiteral("0"), QStringLiteral("端口 0 超出范围（1 到 65535）")},
        {QStringLiteral("65536"), QStringLiteral("端口 65536 超出范围（1 到 65535）")},
        {QStringLiteral("-8881"), QStringLiteral("端口 -8881 超出范围（1 到 65535）")},
        {QStringLiteral("74417"), QStringLiteral("端口 74417 超出范围（1 到 65535）")},  // 8881 in its low 16 bits
        {QStringLiteral("abc"), QStringLiteral("“abc”不是有效的整数")},
        {QString(), QStringLiteral("“”不是有效的整数")},
        {QStringLiteral("88 81"), QStringLiteral("“88 81”不是有效的整数")},
    };
    for (const auto& [text, message] : refused) {
        SCOPED_TRACE(text.toStdString());
        try {
            server.Start(text);
            ADD_FAILURE() << "started";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), message);
        }
        EXPECT_FALSE(server.isActive());
    }
    EXPECT_EQ(service::PortFromText(QStringLiteral(" 8881 ")), 8881);
    EXPECT_EQ(service::PortFromText(QStringLiteral("65535")), 65535);
    EXPECT_EQ(service::PortFromText(QStringLiteral("1")), 1);
}

TEST_F(ServerEvents, PortHeldByAnotherListenerFailsTheStart) {
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
    PrintRequestServer server(RequestStyle::TrayService, window.get());
    EXPECT_THROW(server.Start(QString::number(holder.serverPort())), Exception);
    EXPECT_FALSE(server.isActive());
}

TEST_F(ServerEvents, FlashPolicyPortComesFromTheEnvironmentOrIs843) {
    qputenv("JX_FLASH_POLICY_PORT", "9843");
    EXPECT_EQ(service::FlashPolicyPort(), 9843);
    qunsetenv("JX_FLASH_POLICY_PORT");
    EXPECT_EQ(service::FlashPolicyPort(), 843);
    qputenv("JX_FLASH_POLICY_PORT", "not a port");
    EXPECT_EQ(service::FlashPolicyPort(), 843);
}

} // namespace
} // namespace jx::test
