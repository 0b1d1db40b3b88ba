#include "platform/websocket/WebSocketServer.h"

#include "platform/core/Exception.h"
#include "platform/log/Logger.h"
#include "platform/websocket/EventStreamConnection.h"
#include "platform/websocket/Hixie76Connection.h"
#include "platform/websocket/MessageDispatcher.h"
#include "platform/websocket/ProtocolLog.h"
#include "platform/websocket/Rfc6455Connection.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

namespace jx::websocket {

WebSocketServer::WebSocketServer(QObject* parent)
    : QObject(parent),
      rawSockets_(std::make_unique<QObject>()),
      upgrader_(std::make_unique<QWebSocketServer>(QStringLiteral("JxPrint"), QWebSocketServer::NonSecureMode)),
      incoming_(std::make_unique<QObject>()),
      webSockets_(std::make_unique<QObject>()),
      dispatcher_(std::make_unique<MessageDispatcher>()),
      log_(std::make_unique<ProtocolLog>()) {
    // The upgrader never listens; it only runs the RFC 6455 handshakes of
    // sockets handed to it. Compression extensions are never negotiated.
    upgrader_->setMaxPendingConnections(1 << 16);
    connect(upgrader_.get(), &QWebSocketServer::newConnection, this, &WebSocketServer::takeUpgraded);
    connect(upgrader_.get(), &QWebSocketServer::serverError, this, [this](QWebSocketProtocol::CloseCode) {
        reportException(nullptr, QStringLiteral("WebSocket handshake failed: ") + upgrader_->errorString());
    });

    dispatcher_->setHandler([this](Connection& connection, const QString& text) {
        // A copy: the handler may close the window that owns this server.
        const auto handler = OnMessage;
        if (handler) handler(connection, text);
    });
    dispatcher_->setFailureHandler(
        [this](Connection& connection, const QString& error) { reportException(&connection, error); });

    connect(&heartbeatTimer_, &QTimer::timeout, this, &WebSocketServer::heartbeat);
}

WebSocketServer::~WebSocketServer() {
    silent_ = true;
    stop();
    // Upgraded sockets go before the raw sockets they run on.
    webSockets_.reset();
    incoming_.reset();
    upgrader_.reset();
    rawSockets_.reset();
}

void WebSocketServer::start() {
    if (active_) stop();

    QString logError;
    if (settings_.logEnabled) {
        const QString name = QDir::current().absoluteFilePath(settings_.logFileName);
        if (!log_->open(name, &logError))
            jx::log::PostLog(jx::log::Level::Warning,
                             QStringLiteral("websocket log %1 cannot be opened: %2").arg(name, logError));
    } else {
        log_->close();
    }

    upgrader_->setHandshakeTimeout(settings_.handshakeTimeoutMs);
    for (const Binding& binding : bindings_) {
        auto listener = std::make_unique<QTcpServer>();
        listener->setListenBacklogSize(settings_.listenBacklog);
        listener->setMaxPendingConnections(1 << 16);
        if (!listener->listen(QHostAddress::LocalHost, binding.port)) {
            const QString reason = listener->errorString();
            if (binding.skipWhenDenied && listener->serverError() == QAbstractSocket::SocketAccessError) {
                const QString text = QStringLiteral("127.0.0.1:%1 skipped: %2").arg(binding.port).arg(reason);
                logServer(text);
                reportException(nullptr, text);
                continue;
            }
            logServer(QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(binding.port).arg(reason));
            stopListening();
            log_->close();
            throw Exception(QStringLiteral("无法在 127.0.0.1:%1 上监听：%2").arg(binding.port).arg(reason));
        }
        QTcpServer* raw = listener.get();
        connect(raw, &QTcpServer::newConnection, this, [this, raw] { acceptPending(raw); });
        connect(raw, &QTcpServer::acceptError, this, [this, raw](QAbstractSocket::SocketError) {
            reportException(nullptr, QStringLiteral("accept failed: ") + raw->errorString());
        });
        logServer(QStringLiteral("listening on 127.0.0.1:%1").arg(raw->serverPort()));
        listeners_.push_back(std::move(listener));
    }

    active_ = true;
    if (settings_.heartbeatIntervalMs > 0) heartbeatTimer_.start(settings_.heartbeatIntervalMs);
    logServer(QStringLiteral("started"));
    if (OnStartup && !silent_) OnStartup();
}

void WebSocketServer::stop() {
    if (!active_) return;
    active_ = false;
    heartbeatTimer_.stop();
    stopListening();
    closeAll(!silent_);
    dispatcher_->clear();
    logServer(QStringLiteral("stopped"));
    log_->close();
    if (OnShutdown && !silent_) OnShutdown();
}

void WebSocketServer::stopListening() {
    for (auto& listener : listeners_) listener->close();
    listeners_.clear();
}

void WebSocketServer::closeAll(bool report) {
    for (QObject* child : incoming_->children())
        if (auto* incoming = qobject_cast<IncomingSocket*>(child)) incoming->abandon();
    auto open = std::move(connections_);
    connections_.clear();
    for (auto& [id, connection] : open) {
        connection->shutdown();
        if (report && OnDisconnect) OnDisconnect(*connection);
    }
}

QList<quint16> WebSocketServer::listeningPorts() const {
    QList<quint16> ports;
    for (const auto& listener : listeners_) ports.append(listener->serverPort());
    return ports;
}

std::vector<std::shared_ptr<Connection>> WebSocketServer::connections() const {
    std::vector<std::shared_ptr<Connection>> list;
    list.reserve(connections_.size());
    for (const auto& entry : connections_) list.push_back(entry.second);
    return list;
}

bool WebSocketServer::isDeliveringMessage() const { return dispatcher_->isDelivering(); }

std::size_t WebSocketServer::waitingMessages() const { return dispatcher_->waiting(); }

void WebSocketServer::setLogTextFilter(std::function<QString(const QString&)> filter) {
    log_->setTextFilter(std::move(filter));
}

void WebSocketServer::flushLog() { log_->flush(); }

void WebSocketServer::acceptPending(QTcpServer* listener) {
    while (QTcpSocket* socket = listener->nextPendingConnection()) {
        socket->setParent(rawSockets_.get());
        new IncomingSocket(socket, settings_, *this, incoming_.get());
    }
}

void WebSocketServer::acceptWebSocket(QTcpSocket* socket) { upgrader_->handleConnection(socket); }

void WebSocketServer::takeUpgraded() {
    while (QWebSocket* socket = upgrader_->nextPendingConnection()) {
        if (!active_) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(webSockets_.get());
        registerConnection(Rfc6455Connection::create(socket, settings_.maxMessageBytes, log_.get(), this));
    }
}

void WebSocketServer::acceptHixie76(QTcpSocket* socket, const HttpRequest& request) {
    registerConnection(Hixie76Connection::create(socket, request.path(), settings_.maxMessageBytes, log_.get(), this));
}

void WebSocketServer::acceptEventStream(QTcpSocket* socket, const HttpRequest& request) {
    registerConnection(
        EventStreamConnection::create(socket, request.path(), settings_.sseRetrySeconds, log_.get(), this));
}

bool WebSocketServer::acceptPosted(const QString& connectionId, const QString& text) {
    const auto found = connections_.find(connectionId);
    if (found == connections_.end() || found->second->protocol() != Connection::Protocol::ServerSentEvents)
        return false;
    static_cast<EventStreamConnection&>(*found->second).deliverPosted(text);
    return true;
}

void WebSocketServer::registerConnection(const std::shared_ptr<Connection>& connection) {
    const auto& endpoint = connection->endpoint();
    connection->logLine(QStringLiteral("connected %1 from %2:%3 on port %4, path %5")
                            .arg(connection->protocolName(), endpoint.peerAddress.toString())
                            .arg(endpoint.peerPort)
                            .arg(endpoint.localPort)
                            .arg(endpoint.path));
    connections_.emplace(connection->Guid(), connection);
    if (OnConnect && !silent_) {
        try {
            OnConnect(*connection);
        } catch (const std::exception& e) {
            reportException(connection.get(), messageOf(e));
        }
    }
    connection->start();
}

void WebSocketServer::connectionMessage(const std::shared_ptr<Connection>& connection, const QString& text) {
    dispatcher_->post(connection, text);
}

void WebSocketServer::connectionError(const std::shared_ptr<Connection>& connection, const QString& error) {
    reportException(connection.get(), error);
}

void WebSocketServer::connectionClosed(const std::shared_ptr<Connection>& connection) {
    connections_.erase(connection->Guid());
    if (OnDisconnect && !silent_) {
        try {
            OnDisconnect(*connection);
        } catch (const std::exception& e) {
            reportException(connection.get(), messageOf(e));
        }
    }
}

void WebSocketServer::heartbeat() {
    // Copied: a ping may fail and close a connection on the way.
    for (const auto& connection : connections()) connection->heartbeat();
}

void WebSocketServer::reportException(Connection* connection, const QString& error) {
    if (connection)
        connection->logLine(QStringLiteral("exception: ") + error);
    else
        logServer(QStringLiteral("exception: ") + error);
    if (!OnException || silent_) return;
    try {
        OnException(connection, error);
    } catch (...) {
        logServer(QStringLiteral("the exception handler failed"));
    }
}

void WebSocketServer::logServer(const QString& line) { log_->write(QString(), line); }

} // namespace jx::websocket
