#include "tests/interface/websocket/WebSocketPeer.h"

#include <QTcpServer>
#include <QWebSocket>
#include <QWebSocketServer>

namespace jx::test {

struct WebSocketPeer::Server : QObject {
    Server() : server(new QWebSocketServer(QStringLiteral("peer"), QWebSocketServer::NonSecureMode, this)) {
        QObject::connect(server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket* socket = server->nextPendingConnection()) accept(socket);
        });
    }

    void accept(QWebSocket* socket) {
        socket->setParent(this);
        {
            std::lock_guard lock(mutex);
            ++connections;
            ++open;
            path = socket->requestUrl().path();
            origin = socket->request().rawHeader("Origin");
        }
        QObject::connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) {
            {
                std::lock_guard lock(mutex);
                received << text;
            }
            if (text.startsWith(QStringLiteral("burst "))) {
                const int count = text.mid(6).toInt();
                for (int i = 1; i <= count; ++i) socket->sendTextMessage(QString::number(i));
            } else if (text == QStringLiteral("close")) {
                socket->close();
            } else if (text == QStringLiteral("drop")) {
                socket->abort();
            } else {
                socket->sendTextMessage(text);
            }
        });
        QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            {
                std::lock_guard lock(mutex);
                --open;
            }
            socket->deleteLater();
        });
    }

    QWebSocketServer* server;
    mutable std::mutex mutex;
    QStringList received;
    int connections = 0;
    int open = 0;
    QString path;
    QString origin;
};

WebSocketPeer::WebSocketPeer() : thread_(std::make_unique<QThread>()), server_(std::make_unique<Server>()) {
    server_->moveToThread(thread_.get());
    thread_->start();
    QMetaObject::invokeMethod(
        server_.get(),
        [this] {
            server_->server->listen(QHostAddress::LocalHost, 0);
            port_ = server_->server->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

WebSocketPeer::~WebSocketPeer() {
    QMetaObject::invokeMethod(
        server_.get(),
        [this] {
            server_->server->close();
            qDeleteAll(server_->findChildren<QWebSocket*>());
        },
        Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
}

QStringList WebSocketPeer::received() const {
    std::lock_guard lock(server_->mutex);
    return server_->received;
}

int WebSocketPeer::connections() const {
    std::lock_guard lock(server_->mutex);
    return server_->connections;
}

int WebSocketPeer::openConnections() const {
    std::lock_guard lock(server_->mutex);
    return server_->open;
}

QString WebSocketPeer::lastPath() const {
    std::lock_guard lock(server_->mutex);
    return server_->path;
}

QString WebSocketPeer::lastOrigin() const {
    std::lock_guard lock(server_->mutex);
    return server_->origin;
}

quint16 UnusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace jx::test
