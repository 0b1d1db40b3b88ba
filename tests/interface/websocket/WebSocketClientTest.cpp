// The client component on its own: a server that takes the TCP connection
// but never answers the opening handshake ends open() after its time-out,
// with the failure reported on the calling thread.
#include "interface/websocket/WebSocketClient.h"

#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>

using namespace jx::jxinterface;

namespace {

TEST(WebSocketClient, ASilentServerEndsOpenAfterTheTimeOut) {
    QTcpServer silent;  // the kernel accepts the connection; nobody answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    std::vector<std::pair<QString, QThread*>> failures;
    int connects = 0;
    WebSocketClient client({[&] { ++connects; }, [](const QString&) {}, [] {}, [](const QString&) {},
                            [&](const QString& message) { failures.emplace_back(message, QThread::currentThread()); }});
    EXPECT_FALSE(client.open(QStringLiteral("127.0.0.1"), silent.serverPort(), std::chrono::milliseconds(300)));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].first, QStringLiteral("Connection timed out"));
    EXPECT_EQ(failures[0].second, QThread::currentThread());
    EXPECT_FALSE(client.active());
    EXPECT_EQ(client.send(QStringLiteral("x")), -1);
    EXPECT_FALSE(client.close());
    EXPECT_EQ(connects, 0);
}

} // namespace
