#include "tools/sendrequest/RequestSender.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWebSocket>
#include <memory>

namespace jx::tools {

namespace {

const QString kHeartbeatRequest = QStringLiteral(R"({"rptid":"jxsendrequest","command":"heartbeat"})");
const QString kHeartbeatReply = QStringLiteral("收到心跳");

// One connection attempt; the socket is open when it returns true.
bool connectOnce(QWebSocket& socket, const QUrl& url, int timeoutMs, QString& error) {
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QWebSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QWebSocket::disconnected, &loop, &QEventLoop::quit);
    socket.open(url);
    timer.start(timeoutMs);
    loop.exec();
    QObject::disconnect(&socket, nullptr, &loop, nullptr);
    if (socket.state() == QAbstractSocket::ConnectedState) return true;
    error = socket.errorString();
    socket.abort();
    return false;
}

} // namespace

SendResult SendPrintRequest(quint16 port, const QString& request, int connectSeconds, int serveSeconds) {
    SendResult result;
    const QUrl url(QStringLiteral("ws://127.0.0.1:%1/").arg(port));
    std::unique_ptr<QWebSocket> socket;
    for (QDeadlineTimer deadline(qint64(connectSeconds) * 1000);;) {
        socket = std::make_unique<QWebSocket>();
        if (connectOnce(*socket, url, 5000, result.error)) break;
        if (deadline.hasExpired()) return result;
        QEventLoop pause;
        QTimer::singleShot(250, &pause, &QEventLoop::quit);
        pause.exec();
    }
    result.connected = true;
    result.error.clear();

    QEventLoop loop;
    QObject::connect(socket.get(), &QWebSocket::textMessageReceived, &loop, [&](const QString& text) {
        result.replies.push_back(text);
        if (text == kHeartbeatReply) {
            result.served = true;
            loop.quit();
        }
    });
    QObject::connect(socket.get(), &QWebSocket::disconnected, &loop, [&] {
        result.error = QStringLiteral("the service closed the connection");
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        result.error = QStringLiteral("not served within %1 s").arg(serveSeconds);
        loop.quit();
    });
    socket->sendTextMessage(request);
    socket->sendTextMessage(kHeartbeatRequest);
    timer.start(serveSeconds * 1000);
    loop.exec();
    if (result.served) {
        // The tray window follows each request with "收到"; take it along.
        QEventLoop settle;
        QTimer::singleShot(200, &settle, &QEventLoop::quit);
        settle.exec();
        socket->close();
    }
    return result;
}

} // namespace jx::tools
