#include "HeartbeatRun.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebSocket>

namespace jx::websocket::bench {

double heartbeatsPerSecond(quint16 port, int milliseconds) {
    const QString request = QStringLiteral("{\"rptid\":\"1\",\"command\":\"heartbeat\"}");
    QWebSocket client;
    QEventLoop loop;
    QElapsedTimer clock;
    qint64 count = 0;
    bool measuring = false;

    QObject::connect(&client, &QWebSocket::connected, [&] {
        // A short warm-up, then the measured run.
        QTimer::singleShot(200, [&] {
            count = 0;
            measuring = true;
            clock.start();
            QTimer::singleShot(milliseconds, [&] {
                measuring = false;
                loop.quit();
            });
        });
        client.sendTextMessage(request);
    });
    QObject::connect(&client, &QWebSocket::textMessageReceived, [&](const QString& reply) {
        if (reply != QStringLiteral("收到心跳")) qFatal("unexpected reply");
        if (measuring) ++count;
        client.sendTextMessage(request);
    });
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port)));
    loop.exec();
    const double seconds = clock.nsecsElapsed() / 1e9;
    client.close();
    return count / seconds;
}

} // namespace jx::websocket::bench
