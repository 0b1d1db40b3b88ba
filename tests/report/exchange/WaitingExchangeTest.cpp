// Requests to a slow, stalled or flooding web server: the caller's event loop
// goes on while one waits, each ends in a clear failure after its limit, and
// neither a request made meanwhile nor a document destroyed meanwhile breaks.
#include "platform/core/Exception.h"
#include "report/TemplateText.h"
#include "tests/report/exchange/ExchangeFixture.h"
#include "tools/slowserver/SlowWebServer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

using jx::test::ExchangeFixture;
using jx::test::Json;
using jx::tools::SlowReply;
using jx::tools::SlowWebServer;

namespace {

// Short limits, so that a stalled request ends within seconds.
jx::ReportSettings quickSettings() {
    jx::ReportSettings settings;
    settings.exchange.connectTimeoutMs = 1000;
    settings.exchange.lowSpeedBytesPerSecond = 100;
    settings.exchange.lowSpeedSeconds = 1;
    settings.exchange.maxReplyBytes = 1024 * 1024;
    return settings;
}

// Ticks of a timer running on the test's thread while `body` runs.
template <typename Body>
int ticksDuring(Body&& body) {
    int ticks = 0;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    body();
    return ticks;
}

// A listener whose queue is full and that never accepts: connecting to it
// never completes.
class UnansweredListener {
public:
    UnansweredListener() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener_, 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        for (int i = 0; i < 4; ++i) {
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), size);
            fillers_.push_back(filler);
        }
    }
    ~UnansweredListener() {
        for (const int filler : fillers_) ::close(filler);
        ::close(listener_);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port_); }

private:
    int listener_ = -1;
    quint16 port_ = 0;
    std::vector<int> fillers_;
};

QString failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return jx::messageOf(e);
    }
    return QStringLiteral("<none>");
}

} // namespace

class WaitingExchangeTest : public ExchangeFixture {
protected:
    void SetUp() override {
        ExchangeFixture::SetUp();
        report->setSettings(quickSettings());
        report->setDataJSON(text(printRequest()));
    }
};

TEST_F(WaitingExchangeTest, StalledAndTrickledRepliesEndAfterTheirLimitWhileEventsGoOn) {
    const struct {
        const char* name;
        SlowReply reply;
    } cases[] = {
        {"headers, then nothing", {SlowReply::Kind::Stall, std::string(5000, 'x')}},
        {"a byte every 100 ms", {SlowReply::Kind::Trickle, std::string(5000, 'x'), 0, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SlowWebServer slow(c.reply);
        const QString url = QString::fromStdString(slow.url()) + "/jx/formservice?service=print.getSchema";
        QString failure;
        QElapsedTimer clock;
        clock.start();
        const int ticks = ticksDuring([&] { failure = failureOf([&] { report->Send(url, "{}", true); }); });
        EXPECT_TRUE(failure.startsWith(QStringLiteral("服务器回复超时"))) << failure.toStdString();
        EXPECT_TRUE(failure.contains(url)) << failure.toStdString();
        EXPECT_GE(clock.elapsed(), 900);
        // The test's own timer went on while the request waited.
        EXPECT_GE(ticks, 10);
        EXPECT_EQ(slow.requests(), 1);
        const auto lines = logLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().level, "Error");
        EXPECT_EQ(lines.back().text, failure);
    }
}

TEST_F(WaitingExchangeTest, AServerThatNeverAcceptsEndsAfterTheConnectTimeout) {
    UnansweredListener listener;
    const QString url = listener.url() + "/jx/formservice?service=print.getSchema";
    QString failure;
    const int ticks = ticksDuring([&] { failure = failureOf([&] { report->Send(url, "{}", true); }); });
    EXPECT_EQ(failure, QStringLiteral("连接服务器超时：1 秒内未能连上（%1）").arg(url));
    EXPECT_GE(ticks, 10);
}

TEST_F(WaitingExchangeTest, AReplyBodyPastTheCapIsCutOff) {
    SlowWebServer flood({SlowReply::Kind::Flood, {}, 0, 0, 1000ull * 1024 * 1024});
    const QString url = QString::fromStdString(flood.url()) + "/jx/formservice?service=db.openDatasetfromSQL";
    const QString failure = failureOf([&] { report->Send(url, "", false); });
    EXPECT_EQ(failure, QStringLiteral("服务器的回复过大：超过 1048576 字节的上限，已停止接收（%1）").arg(url));
    // The server stopped long before its thousand megabytes: the client closed.
    ASSERT_TRUE(flood.waitForRequests(1, 1000));
    for (int i = 0; i < 100 && flood.repliesEnded() == 0; ++i) QThread::msleep(50);
    EXPECT_EQ(flood.repliesEnded(), 1);
    EXPECT_LT(flood.bodyBytesSent(), 100ull * 1024 * 1024);
}

TEST_F(WaitingExchangeTest, APictureLargerThanTheCapIsAFailedDownload) {
    SlowWebServer flood({SlowReply::Kind::Flood, {}, 0, 0, 1000ull * 1024 * 1024});
    const QString base = QString::fromStdString(flood.url()) + "/pictures/";
    QByteArray picture;
    QBuffer sink(&picture);
    sink.open(QIODevice::WriteOnly);
    EXPECT_FALSE(report->SendStream(base, QStringLiteral("big.png"), sink));
    EXPECT_LE(picture.size(), 1024 * 1024);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("提示信息：下载图片出错，请确认") + base + QStringLiteral("是否有效！"));
}

TEST_F(WaitingExchangeTest, ARequestMadeWhileAnotherWaitsIsServedFirst) {
    SlowWebServer slow({SlowReply::Kind::Delayed, "<root>slow</root>", 1500});
    report->setSettings(jx::ReportSettings());  // a slow answer, not a stalled one
    server->putTemplate("r2", "FAST");
    TJxReport other(&owner);
    other.setDataJSON(text(printRequest()));

    QString inner;
    bool outerStillWaiting = false;
    QTimer::singleShot(100, [&] {
        // Served inside the first request's wait, as a request handled in a preview's loop is.
        inner = other.Send(formService("print.getSchema"), QStringLiteral(R"({"rptid":"r2"})"), true);
        outerStillWaiting = slow.repliesEnded() == 0;
    });
    const QString outer =
        report->Send(QString::fromStdString(slow.url()) + "/jx/formservice?service=print.getSchema", "{}", true);
    EXPECT_EQ(inner, QStringLiteral("FAST"));
    EXPECT_TRUE(outerStillWaiting);
    EXPECT_EQ(outer, QStringLiteral("slow"));
}

TEST_F(WaitingExchangeTest, ADocumentDestroyedWhileItsTemplateIsFetchedFailsWithoutTouchingIt) {
    SlowWebServer slow({SlowReply::Kind::Delayed, "<root>TEMPLATE</root>", 800});
    auto ownerOfDoomed = std::make_unique<QObject>();
    QPointer<TJxReport> doomed = new TJxReport(ownerOfDoomed.get());  // owned by ownerOfDoomed
    Json request = printRequest();
    request["entity"] = "";
    request["serviceParameters"]["host"] = slow.url();

    QTimer::singleShot(100, [&] { ownerOfDoomed.reset(); });
    const QString failure = failureOf([&] { doomed->setDataJSON(text(request)); });
    EXPECT_TRUE(doomed.isNull());
    EXPECT_TRUE(failure.startsWith(QStringLiteral("报表文档已关闭"))) << failure.toStdString();
    EXPECT_EQ(slow.requests(), 1);
}

TEST_F(WaitingExchangeTest, ADocumentDestroyedWhileAParentTemplateIsFetchedFailsWithoutTouchingIt) {
    SlowWebServer slow({SlowReply::Kind::Delayed, "<root>PARENT</root>", 800});
    auto ownerOfDoomed = std::make_unique<QObject>();
    QPointer<TJxReport> doomed = new TJxReport(ownerOfDoomed.get());  // owned by ownerOfDoomed
    Json request = printRequest();
    request["entity"] = jx::TemplateText::encode("<inherited ParentReport=\"base.fr3\"/>").toStdString();
    request["serviceParameters"]["host"] = slow.url();
    doomed->setDataJSON(text(request));

    QTimer::singleShot(100, [&] { ownerOfDoomed.reset(); });
    const QString failure = failureOf([&] { doomed->loadProject(); });
    EXPECT_TRUE(doomed.isNull());
    EXPECT_TRUE(failure.startsWith(QStringLiteral("报表文档已关闭"))) << failure.toStdString();
    EXPECT_EQ(slow.requests(), 1);
}

TEST_F(WaitingExchangeTest, QuittingTheApplicationAbandonsAWaitingRequest) {
    // Quitting ends every event loop of the thread for good, so this runs in a child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SlowWebServer stalled({SlowReply::Kind::Stall, std::string(5000, 'x')});
            report->setSettings(jx::ReportSettings());
            const QString url = QString::fromStdString(stalled.url()) + "/jx/formservice?service=print.getSchema";
            QTimer::singleShot(200, [] { QCoreApplication::exit(0); });
            const QString failure = failureOf([&] { report->Send(url, "{}", true); });
            std::fprintf(stderr, "%s\n", failure.toUtf8().constData());
            // No destructors: the stalled server's threads are still serving.
            std::_Exit(failure == QStringLiteral("程序正在退出，请求已取消（%1）").arg(url) ? 7 : 1);
        },
        ::testing::ExitedWithCode(7), "");
}
