#include "RequestServerFixture.h"

#include "platform/core/Exception.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace jx::test {

using service::RequestStyle;

quint16 StartOnFreePort(service::PrintRequestServer& server) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const quint16 port = FreeLocalPort();
        try {
            server.Start(QString::number(port));
            return port;
        } catch (const Exception&) {
        }
    }
    return 0;
}

std::string Line(const char* level, const QString& text) { return LogLine(level, text); }

void RequestServerFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    // The Flash policy port of each test server is a free one.
    qputenv("JX_FLASH_POLICY_PORT", "0");
    // Servers without a log file name of their own write jxlog/ here.
    previousFolder_ = QDir::currentPath();
    QDir::setCurrent(dir.path());
    window = std::make_unique<QObject>();
}

void RequestServerFixture::TearDown() {
    page.reset();
    window.reset();
    qunsetenv("JX_FLASH_POLICY_PORT");
    QDir::setCurrent(previousFolder_);
}

service::PrintRequestServer& RequestServerFixture::startServer(RequestStyle style) {
    requests = new service::PrintRequestServer(style, window.get());
    requests->sgcWebSocketServer1().settings().logFileName = dir.filePath(QStringLiteral("websocket.log"));
    port_ = StartOnFreePort(*requests);
    EXPECT_NE(port_, 0);
    page = std::make_unique<PrintClient>(port_);
    EXPECT_TRUE(page->isConnected());
    return *requests;
}

Served RequestServerFixture::serve(const QString& frame) {
    const bool tray = requests->style() == RequestStyle::TrayService;
    const QString sentinel = tray ? QStringLiteral("abcdefg") : QStringLiteral(R"({"rptid":"s","command":"heartbeat"})");
    const std::size_t sentinelLines = tray ? 1 : 3;
    const std::size_t sentinelBoxes = tray ? 1 : 0;

    const LogCapture capture;
    const std::size_t boxesBefore = boxes->shown().size();
    const qsizetype repliesBefore = page->replies().size();
    page->send(frame);
    page->send(sentinel);
    const QString sentinelReply = tray ? QStringLiteral("你成功了") : QStringLiteral("收到心跳");
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return page->replies().size() > repliesBefore && page->replies().constLast() == sentinelReply;
    }, 10000)) << "no answer to the frame after " << frame.toStdString();

    Served served;
    served.replies = page->replies().mid(repliesBefore);
    if (!served.replies.isEmpty()) served.replies.removeLast();
    served.log = capture.lines();
    served.log.resize(served.log.size() >= sentinelLines ? served.log.size() - sentinelLines : 0);
    const auto shown = boxes->shown();
    served.boxes.assign(shown.begin() + static_cast<std::ptrdiff_t>(boxesBefore), shown.end());
    served.boxes.resize(served.boxes.size() >= sentinelBoxes ? served.boxes.size() - sentinelBoxes : 0);
    return served;
}

QString RequestServerFixture::protocolLog() {
    requests->sgcWebSocketServer1().flushLog();
    QFile f(dir.filePath(QStringLiteral("websocket.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace jx::test
