#include "interface/websocket/WebSocketClient.h"

#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <condition_variable>
#include <mutex>

namespace jx::jxinterface {

struct WebSocketClient::Worker : QObject {
    enum class State { Closed, Connecting, Open };

    explicit Worker(Handlers h) : handlers(std::move(h)), ping(new QTimer(this)) {
        ping->setInterval(kPingInterval);
        QObject::connect(ping, &QTimer::timeout, this, [this] {
            if (socket) socket->ping();
        });
    }

    // The rest runs on the component's thread.

    void startConnect(const QUrl& url) {
        dropSocket();
        // No origin: the handshake carries no Origin header.
        socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
        QObject::connect(socket, &QWebSocket::connected, this, [this] { onConnected(); });
        QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                         [this](const QString& text) { handlers.message(text); });
        QObject::connect(socket, &QWebSocket::disconnected, this, [this] { onDisconnected(); });
        QObject::connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
                         [this](QAbstractSocket::SocketError) { onError(socket->errorString()); });
        socket->open(url);
    }

    void onConnected() {
        {
            std::lock_guard lock(mutex);
            if (state != State::Connecting) return;  // given up by open() meanwhile
            state = State::Open;
        }
        ping->start();
        handlers.connected();
        changed.notify_all();
    }

    void onError(const QString& text) {
        State was;
        {
            std::lock_guard lock(mutex);
            was = state;
            if (was == State::Connecting) {
                failure = text;
                state = State::Closed;
            }
        }
        if (was == State::Connecting) {
            changed.notify_all();
            dropSocket();
        } else if (was == State::Open) {
            handlers.error(text);
        }
    }

    void onDisconnected() {
        State was;
        {
            std::lock_guard lock(mutex);
            was = state;
            if (was == State::Connecting && failure.isEmpty()) failure = socket->errorString();
            state = State::Closed;
        }
        if (was == State::Connecting) changed.notify_all();
        if (was == State::Open) {
            ping->stop();
            handlers.disconnected();
        }
        dropSocket();
    }

    // Gives the connection up: its close frame is written, what was waiting
    // to be read is dropped. True when it was open.
    bool closeSocket() {
        bool wasOpen;
        {
            std::lock_guard lock(mutex);
            wasOpen = state == State::Open;
            state = State::Closed;
        }
        if (wasOpen) {
            ping->stop();
            if (socket) {
                QObject::disconnect(socket, nullptr, this, nullptr);
                socket->close();
                socket->flush();
            }
            handlers.disconnected();
        }
        dropSocket();
        return wasOpen;
    }

    void dropSocket() {
        if (!socket) return;
        QObject::disconnect(socket, nullptr, this, nullptr);
        socket->abort();
        socket->deleteLater();
        socket = nullptr;
    }

    Handlers handlers;
    QTimer* ping;                  // a child: moves to the thread with the worker
    QWebSocket* socket = nullptr;  // a child while it is ours

    std::mutex mutex;  // guards state and failure
    std::condition_variable changed;
    State state = State::Closed;
    QString failure;  // why the last connection attempt failed
};

WebSocketClient::WebSocketClient(Handlers handlers)
    : thread_(std::make_unique<QThread>()), worker_(std::make_unique<Worker>(std::move(handlers))) {
    thread_->setObjectName(QStringLiteral("JxWebSocket client"));
    worker_->moveToThread(thread_.get());
    thread_->start();
}

WebSocketClient::~WebSocketClient() {
    QMetaObject::invokeMethod(worker_.get(), [this] { worker_->closeSocket(); }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

bool WebSocketClient::open(const QString& host, int port, std::chrono::milliseconds timeout) {
    {
        std::lock_guard lock(worker_->mutex);
        if (worker_->state == Worker::State::Open) return true;
        worker_->state = Worker::State::Connecting;
        worker_->failure.clear();
    }
    QUrl url;
    url.setScheme(QStringLiteral("ws"));
    url.setHost(host);
    url.setPort(port);
    url.setPath(QStringLiteral("/"));
    QMetaObject::invokeMethod(worker_.get(), [this, url] { worker_->startConnect(url); }, Qt::QueuedConnection);

    QString failure;
    {
        std::unique_lock lock(worker_->mutex);
        if (worker_->changed.wait_for(lock, timeout, [&] { return worker_->state != Worker::State::Connecting; })) {
            if (worker_->state == Worker::State::Open) return true;
            failure = worker_->failure;
        } else {
            // Late answers of this attempt are ignored from here on.
            worker_->state = Worker::State::Closed;
            failure = QStringLiteral("Connection timed out");
        }
    }
    QMetaObject::invokeMethod(worker_.get(), [this] { worker_->dropSocket(); }, Qt::BlockingQueuedConnection);
    if (failure.isEmpty()) failure = QStringLiteral("Connection failed");
    worker_->handlers.exception(failure);
    return false;
}

bool WebSocketClient::close() {
    bool wasOpen = false;
    QMetaObject::invokeMethod(worker_.get(), [&] { wasOpen = worker_->closeSocket(); }, Qt::BlockingQueuedConnection);
    return wasOpen;
}

bool WebSocketClient::active() const {
    std::lock_guard lock(worker_->mutex);
    return worker_->state == Worker::State::Open;
}

qint64 WebSocketClient::send(const QString& text) {
    qint64 sent = -1;
    QMetaObject::invokeMethod(
        worker_.get(),
        [&] {
            if (worker_->socket && active()) sent = worker_->socket->sendTextMessage(text);
        },
        Qt::BlockingQueuedConnection);
    return sent;
}

} // namespace jx::jxinterface
