#include "ManyConnectionsRun.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebSocket>

#include <memory>
#include <vector>

namespace jx::websocket::bench {

ManyConnectionsResult openMany(quint16 port, int count, int timeoutMs) {
    ManyConnectionsResult result;
    std::vector<std::unique_ptr<QWebSocket>> clients;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    deadline.start(timeoutMs);

    const QUrl url(QStringLiteral("ws://127.0.0.1:%1/").arg(port));
    for (int i = 0; i < count; ++i) {
        auto client = std::make_unique<QWebSocket>();
        QWebSocket* raw = client.get();
        QObject::connect(raw, &QWebSocket::connected, [&] {
            if (++result.opened == count) {
                result.openSeconds = clock.nsecsElapsed() / 1e9;
                // Every client now asks for its heartbeat at once.
                for (auto& each : clients) each->sendTextMessage(QStringLiteral("{\"rptid\":\"1\",\"command\":\"heartbeat\"}"));
            }
        });
        QObject::connect(raw, &QWebSocket::textMessageReceived, [&](const QString&) {
            if (++result.answered == count) {
                result.answerSeconds = clock.nsecsElapsed() / 1e9 - result.openSeconds;
                loop.quit();
            }
        });
        QObject::connect(raw, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error),
                         [&](QAbstractSocket::SocketError) { ++result.clientErrors; });
        clients.push_back(std::move(client));
    }
    for (auto& client : clients) client->open(url);
    loop.exec();
    for (auto& client : clients) client->abort();
    return result;
}

} // namespace jx::websocket::bench
