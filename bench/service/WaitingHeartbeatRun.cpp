#include "WaitingHeartbeatRun.h"

#include "tools/slowserver/FetchingRequest.h"
#include "tools/slowserver/SlowWebServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebSocket>

#include <memory>

namespace jx::bench {

HeartbeatRate pingsPerSecond(quint16 port, int milliseconds, bool whileWaiting) {
    const QUrl url(QStringLiteral("ws://127.0.0.1:%1/").arg(port));
    std::unique_ptr<tools::SlowWebServer> stalled;
    QWebSocket requester, pinger;
    QEventLoop done;
    QElapsedTimer clock;
    qint64 count = 0;
    HeartbeatRate rate;

    // Everything below runs from signals: once the request waits, this
    // function's own loop sits under the request's wait until it ends.
    QObject::connect(&pinger, &QWebSocket::connected, [&] {
        clock.start();
        pinger.ping();
    });
    QObject::connect(&pinger, &QWebSocket::pong, [&] {
        ++count;
        if (clock.elapsed() < milliseconds) {
            pinger.ping();
            return;
        }
        rate.perSecond = count / (clock.nsecsElapsed() / 1e9);
        if (stalled) {
            rate.requestWaitedThroughout = stalled->repliesEnded() == 0 && stalled->requests() == 1;
            stalled.reset();  // closes the stalled reply: the request fails and its wait ends
        }
        done.quit();
    });
    QTimer untilWaiting;
    untilWaiting.setInterval(5);
    QObject::connect(&untilWaiting, &QTimer::timeout, [&] {
        if (stalled->requests() == 0) return;
        untilWaiting.stop();
        pinger.open(url);
    });
    if (whileWaiting) {
        stalled = std::make_unique<tools::SlowWebServer>(tools::SlowReply{tools::SlowReply::Kind::Stall, std::string(1000, 'x')});
        QObject::connect(&requester, &QWebSocket::connected,
                         [&] { requester.sendTextMessage(QString::fromStdString(tools::fetchingPrintRequest(stalled->url()))); });
        requester.open(url);
        untilWaiting.start();
    } else {
        pinger.open(url);
    }
    done.exec();
    return rate;
}

} // namespace jx::bench
