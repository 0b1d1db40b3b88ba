// Text messages reach the handler one at a time: while it runs, also inside a
// modal loop of its own, further messages of every connection wait and then
// follow in arrival order; connects, drops and errors are reported meanwhile.
#include "RawPeer.h"
#include "ServerFixture.h"

#include "platform/core/Exception.h"

#include <QDialog>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWebSocket>

namespace jx::websocket::test {
namespace {

enum class Modal { EventLoop, Dialog };

void PrintTo(Modal modal, std::ostream* out) { *out << (modal == Modal::EventLoop ? "QEventLoop" : "QDialog"); }

// Runs `body` inside a modal loop of the given kind, then leaves the loop.
void runModal(Modal kind, const std::function<void()>& body) {
    if (kind == Modal::EventLoop) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            body();
            loop.quit();
        });
        loop.exec();
    } else {
        QDialog dialog;
        QTimer::singleShot(0, &dialog, [&] {
            body();
            dialog.accept();
        });
        dialog.exec();
    }
}

struct Client {
    explicit Client(quint16 port) {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) { replies << text; });
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
        (void)QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000);
    }
    QWebSocket socket;
    QStringList replies;
};

class WebSocketDeliveryTest : public ServerFixture, public ::testing::WithParamInterface<Modal> {};

TEST_P(WebSocketDeliveryTest, MessagesWaitForTheRunningHandlerAndKeepTheirOrder) {
    const quint16 port = startServer();
    Client a(port);
    ASSERT_EQ(a.socket.state(), QAbstractSocket::ConnectedState);

    std::vector<QString> delivered;
    int depth = 0;
    int deepest = 0;
    std::vector<QString> seenInsideModal;
    std::unique_ptr<Client> b;
    std::unique_ptr<RawPeer> old;
    std::unique_ptr<RawPeer> dropped;

    auto scenario = [&] {
        // A new connection is reported while the handler is busy.
        b = std::make_unique<Client>(port);
        ASSERT_TRUE(waitForEvents("connect", 2));
        b->socket.sendTextMessage(QStringLiteral("b1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->waitingMessages() == 1; }, 5000));
        a.socket.sendTextMessage(QStringLiteral("a2"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->waitingMessages() == 2; }, 5000));
        // A draft-76 peer waits in the same line.
        old = std::make_unique<RawPeer>(port);
        old->send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: WebSocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Key1: 1 2\r\nSec-WebSocket-Key2: 3 4\r\n\r\n12345678" +
                  QByteArray("\x00" "c3\xFF", 4));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->waitingMessages() == 3; }, 5000));
        b->socket.sendTextMessage(QStringLiteral("b4"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return server->waitingMessages() == 4; }, 5000));
        // A peer that drops is reported at once.
        dropped = std::make_unique<RawPeer>(port);
        dropped->send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: WebSocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key1: 1 2\r\nSec-WebSocket-Key2: 3 4\r\n\r\n12345678");
        ASSERT_TRUE(waitForEvents("connect", 4));
        dropped->abort();
        ASSERT_TRUE(waitForEvents("exception", 1));
        ASSERT_TRUE(waitForEvents("disconnect", 1));
        QTest::qWait(100);
        seenInsideModal = delivered;
        EXPECT_TRUE(server->isDeliveringMessage());
    };

    server->OnMessage = [&](Connection& connection, const QString& text) {
        deepest = std::max(deepest, ++depth);
        delivered.push_back(text);
        if (text == QLatin1String("a0")) runModal(GetParam(), scenario);
        connection.WriteData(QStringLiteral("done:") + text);
        --depth;
    };

    a.socket.sendTextMessage(QStringLiteral("a0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 5; }, 10000));
    EXPECT_EQ(seenInsideModal, std::vector<QString>{QStringLiteral("a0")});
    EXPECT_EQ(delivered, (std::vector<QString>{QStringLiteral("a0"), QStringLiteral("b1"), QStringLiteral("a2"),
                                               QStringLiteral("c3"), QStringLiteral("b4")}));
    EXPECT_EQ(deepest, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.replies.size() == 2 && b && b->replies.size() == 2; }, 5000));
    EXPECT_EQ(a.replies, QStringList({QStringLiteral("done:a0"), QStringLiteral("done:a2")}));
    EXPECT_EQ(b->replies, QStringList({QStringLiteral("done:b1"), QStringLiteral("done:b4")}));
    EXPECT_TRUE(old->waitForText(QByteArray("\x00" "done:c3\xFF", 9)));
}

INSTANTIATE_TEST_SUITE_P(WebSocket, WebSocketDeliveryTest, ::testing::Values(Modal::EventLoop, Modal::Dialog),
                         [](const auto& info) { return info.param == Modal::EventLoop ? "EventLoop" : "Dialog"; });

class WebSocketDeliveryFailureTest : public ServerFixture {};

TEST_F(WebSocketDeliveryFailureTest, HandlerExceptionIsReportedAndTheNextMessageStillComes) {
    const quint16 port = startServer();
    std::vector<QString> delivered;
    server->OnMessage = [&](Connection&, const QString& text) {
        delivered.push_back(text);
        if (text == QLatin1String("bad")) throw Exception(QStringLiteral("处理失败"));
    };
    Client a(port);
    a.socket.sendTextMessage(QStringLiteral("bad"));
    a.socket.sendTextMessage(QStringLiteral("good"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, 5000));
    ASSERT_EQ(eventsOf("exception").size(), 1u);
    EXPECT_EQ(eventsOf("exception").front().text, QStringLiteral("处理失败"));
    EXPECT_EQ(eventsOf("exception").front().connectionId, eventsOf("connect").front().connectionId);
}

TEST_F(WebSocketDeliveryFailureTest, MessageOfAPeerThatLeftMeanwhileIsStillHandled) {
    const quint16 port = startServer();
    std::vector<QString> delivered;
    std::unique_ptr<Client> leaving;
    server->OnMessage = [&](Connection& connection, const QString& text) {
        delivered.push_back(text);
        if (text == QLatin1String("hold")) {
            runModal(Modal::EventLoop, [&] {
                leaving = std::make_unique<Client>(port);
                leaving->socket.sendTextMessage(QStringLiteral("last words"));
                ASSERT_TRUE(QTest::qWaitFor([&] { return server->waitingMessages() == 1; }, 5000));
                leaving->socket.close();
                ASSERT_TRUE(waitForEvents("disconnect", 1));
            });
        } else {
            EXPECT_FALSE(connection.isConnected());
            connection.WriteData(QStringLiteral("nobody listens"));  // does nothing
        }
    };
    Client a(port);
    a.socket.sendTextMessage(QStringLiteral("hold"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == 2; }, 5000));
    EXPECT_EQ(delivered.back(), QStringLiteral("last words"));
}

TEST_F(WebSocketDeliveryFailureTest, HandlerMayDestroyTheServer) {
    const quint16 port = startServer();
    int calls = 0;
    server->OnMessage = [&](Connection&, const QString&) {
        ++calls;
        server.reset();  // the owning window closes on this request
    };
    Client a(port);
    a.socket.sendTextMessage(QStringLiteral("close the window"));
    a.socket.sendTextMessage(QStringLiteral("never handled"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return a.socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace jx::websocket::test
