// A print server with a request waiting on a web server that stalls: a new
// page connects, pings, asks for the Flash policy and the built-in page and
// is answered while the request still waits; text messages stay one at a
// time; the request ends in its box once the reply stops moving. A template
// script that loops for ever ends in its box too.
#include "report/ReportSettings.h"
#include "service/requests/PrintRequestServer.h"
#include "tests/report/actions/TemplateBuilder.h"
#include "tests/service/requests/PrintClients.h"
#include "tests/support/RecordingPresenter.h"
#include "tools/slowserver/FetchingRequest.h"
#include "tools/slowserver/SlowWebServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebSocket>

#include <gtest/gtest.h>

namespace jx::test {
namespace {

using tools::SlowReply;
using tools::SlowWebServer;

const QString kHeartbeatRequest = QStringLiteral(R"({"rptid":"1","command":"heartbeat"})");

// A print request that sends the document to the web server at `host`.
QString printRequest(const std::string& host, const QByteArray& entity = {}) {
    return QString::fromStdString(tools::fetchingPrintRequest(host, entity.toStdString()));
}

class WaitingRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("JX_FLASH_POLICY_PORT", "0");
        previousFolder_ = QDir::currentPath();
        QDir::setCurrent(dir.path());
        previousSettings_ = reportSettings();
        ReportSettings quick;
        quick.exchange.lowSpeedBytesPerSecond = 1;
        quick.exchange.lowSpeedSeconds = 4;
        quick.scriptStepBudget = 100'000;
        setReportSettings(quick);

        window = std::make_unique<QObject>();
        requests = new service::PrintRequestServer(service::RequestStyle::BrowserShell, window.get());
        requests->sgcWebSocketServer1().settings().logFileName = dir.filePath(QStringLiteral("websocket.log"));
        for (int attempt = 0; attempt < 5 && !requests->isActive(); ++attempt) {
            try {
                port = FreeLocalPort();
                requests->Start(QString::number(port));
            } catch (const std::exception&) {
            }
        }
        ASSERT_TRUE(requests->isActive());
    }

    void TearDown() override {
        window.reset();
        setReportSettings(previousSettings_);
        qunsetenv("JX_FLASH_POLICY_PORT");
        QDir::setCurrent(previousFolder_);
    }

    bool waitingForServer() const { return boxes.shown().empty(); }

    QTemporaryDir dir;
    RecordedBoxes boxes;
    std::unique_ptr<QObject> window;
    service::PrintRequestServer* requests = nullptr;  // owned by window
    quint16 port = 0;

private:
    QString previousFolder_;
    ReportSettings previousSettings_;
};

// One answer awaited by a probe: when it came, and whether the stalled request still waited then.
struct Answer {
    bool arrived = false;
    bool whileWaiting = false;
    qint64 ms = -1;
};

TEST_F(WaitingRequestTest, EverythingButTextMessagesGoesOnWhileARequestWaitsOnAStalledServer) {
    SlowWebServer stalled({SlowReply::Kind::Stall, std::string(1000, 'x')});
    PrintClient first(port);
    ASSERT_TRUE(first.isConnected());

    // The probes start once the request is waiting for the server; they run
    // inside its wait, so they are driven by signals, not by waiting here.
    Answer handshake, pong, policy, page, heartbeat;
    QWebSocket second;
    QTcpSocket policySocket, pageSocket;
    QByteArray policyReply, pageReply;
    QElapsedTimer clock;
    const auto answered = [&](Answer& answer) {
        if (answer.arrived) return;
        answer = {true, waitingForServer(), clock.elapsed()};
    };
    QObject::connect(&second, &QWebSocket::connected, [&] {
        answered(handshake);
        second.ping("probe");
    });
    QObject::connect(&second, &QWebSocket::pong, [&](quint64, const QByteArray& payload) {
        if (payload != "probe") return;
        answered(pong);
        policySocket.connectToHost(QHostAddress::LocalHost, port);
        pageSocket.connectToHost(QHostAddress::LocalHost, port);
        // Held back until the waiting request is done: text messages go one at a time.
        second.sendTextMessage(kHeartbeatRequest);
    });
    QObject::connect(&second, &QWebSocket::textMessageReceived, [&](const QString& text) {
        if (text == QStringLiteral("收到心跳")) answered(heartbeat);
    });
    QObject::connect(&policySocket, &QTcpSocket::connected, [&] { policySocket.write("<policy-file-request/>", 23); });
    QObject::connect(&policySocket, &QTcpSocket::readyRead, [&] {
        policyReply += policySocket.readAll();
        if (policyReply.contains("</cross-domain-policy>")) answered(policy);
    });
    QObject::connect(&pageSocket, &QTcpSocket::connected, [&] {
        pageSocket.write(QStringLiteral("GET / HTTP/1.1\r\nHost: 127.0.0.1:%1\r\n\r\n").arg(port).toLatin1());
    });
    QObject::connect(&pageSocket, &QTcpSocket::readyRead, [&] {
        pageReply += pageSocket.readAll();
        if (pageReply.startsWith("HTTP/1.1 200") && pageReply.contains("</html>")) answered(page);
    });
    QTimer start;
    start.setInterval(10);
    QObject::connect(&start, &QTimer::timeout, [&] {
        if (stalled.requests() == 0) return;
        start.stop();
        clock.start();
        second.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
    });
    start.start();

    first.send(printRequest(stalled.url()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return heartbeat.arrived; }, 60000));

    for (const auto& [name, answer] : {std::pair{"handshake", handshake}, {"pong", pong}, {"Flash policy", policy},
                                        {"built-in page", page}}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(answer.arrived);
        EXPECT_TRUE(answer.whileWaiting) << "answered after " << answer.ms << " ms, once the request had ended";
        std::printf("%s answered after %lld ms while the request waited\n", name, static_cast<long long>(answer.ms));
    }
    EXPECT_FALSE(heartbeat.whileWaiting);

    // The stalled request ended in its box, naming the time-out.
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("调用打印失败！服务器回复超时"))) << shown[0].text.toStdString();
    EXPECT_EQ(stalled.requests(), 1);
}

// The window owns the server and the report documents of its requests; when
// it goes while a request waits on the web server, the document goes with it
// once, the request ends in its box and nothing of it is touched again.
TEST_F(WaitingRequestTest, TheWindowGoingWhileARequestWaitsEndsTheRequestOnce) {
    SlowWebServer stalled({SlowReply::Kind::Stall, std::string(1000, 'x')});
    PrintClient page(port);
    ASSERT_TRUE(page.isConnected());
    bool disconnected = false;
    QObject::connect(&page.socket(), &QWebSocket::disconnected, [&] { disconnected = true; });

    bool windowGone = false;
    QTimer close;
    close.setInterval(10);
    QObject::connect(&close, &QTimer::timeout, [&] {
        if (stalled.requests() == 0) return;
        close.stop();
        ASSERT_TRUE(requests->isActive());
        ASSERT_TRUE(requests->sgcWebSocketServer1().isDeliveringMessage());
        requests = nullptr;
        window.reset();  // from inside the request's wait
        windowGone = true;
    });
    close.start();

    page.send(printRequest(stalled.url()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown().empty(); }, 60000));
    EXPECT_TRUE(windowGone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return disconnected; }, 30000));

    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("调用打印失败！报表文档已关闭"))) << shown[0].text.toStdString();
    EXPECT_EQ(stalled.requests(), 1);

    // A new window serves requests as before.
    window = std::make_unique<QObject>();
    requests = new service::PrintRequestServer(service::RequestStyle::BrowserShell, window.get());
    requests->Start(QString::number(port));
    PrintClient next(port);
    ASSERT_TRUE(next.isConnected());
    next.send(kHeartbeatRequest);
    ASSERT_TRUE(next.waitForReplies(1, 30000));
    EXPECT_EQ(next.replies().value(0), QStringLiteral("收到心跳"));
}

// The page that sent the request leaves while it waits: the request still
// ends in its box, and the next page is served.
TEST_F(WaitingRequestTest, ThePageLeavingWhileItsRequestWaitsEndsTheRequestOnce) {
    SlowWebServer stalled({SlowReply::Kind::Stall, std::string(1000, 'x')});
    auto page = std::make_unique<PrintClient>(port);
    ASSERT_TRUE(page->isConnected());

    // Driven from inside the request's wait.
    bool leftWhileWaiting = false;
    QTimer leave;
    leave.setInterval(10);
    QObject::connect(&leave, &QTimer::timeout, [&] {
        if (stalled.requests() == 0) return;
        if (page) {
            page->socket().abort();
            page.reset();
            return;
        }
        if (requests->sgcWebSocketServer1().connectionCount() > 0) return;
        leave.stop();
        leftWhileWaiting = requests->sgcWebSocketServer1().isDeliveringMessage() && waitingForServer();
    });
    leave.start();

    page->send(printRequest(stalled.url()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown().empty(); }, 60000));
    EXPECT_TRUE(leftWhileWaiting);

    PrintClient next(port);
    ASSERT_TRUE(next.isConnected());
    next.send(kHeartbeatRequest);
    ASSERT_TRUE(next.waitForReplies(1, 60000));
    EXPECT_EQ(next.replies().value(0), QStringLiteral("收到心跳"));
    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("调用打印失败！服务器回复超时"))) << shown[0].text.toStdString();
}

TEST_F(WaitingRequestTest, ATemplateScriptThatLoopsForEverEndsInTheBoxWithItsPlace) {
    TemplateBuilder tpl;
    tpl.report.ScriptText = QStringLiteral("var i: Integer;\nbegin\n  while True do\n    i := i + 1;\nend.");
    PrintClient client(port);
    ASSERT_TRUE(client.isConnected());
    client.send(printRequest("http://127.0.0.1:1", tpl.text()));
    client.send(kHeartbeatRequest);
    ASSERT_TRUE(client.waitForReplies(1, 60000));
    EXPECT_EQ(client.replies().value(0), QStringLiteral("收到心跳"));

    const auto shown = boxes.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("调用打印失败！"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("100000"))) << shown[0].text.toStdString();
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("3:3"))) << shown[0].text.toStdString();
}

} // namespace
} // namespace jx::test
