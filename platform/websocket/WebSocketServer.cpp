#include "platform/websocket/WebSocketServer.h"

#include "platform/core/Exception.h"
#include "platform/log/Logger.h"
#include "platform/websocket/EventStreamConnection.h"
#include "platform/websocket/Hixie76Connection.h"
#include "platform/websocket/MessageDispatcher.h"
#include "platform/websocket/ProtocolLog.h"
#include "platform/websocket/Rfc6455.h"
#include "platform/websocket/Rfc6455Connection.h"

#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>

namespace jx::websocket {

WebSocketServer::WebSocketServer(QObject* parent)
    : QObject(parent),
      rawSockets_(std::make_unique<QObject>()),
      incoming_(std::make_unique<QObject>()),
      dispatcher_(std::make_unique<MessageDispatcher>()),
      log_(std::make_unique<ProtocolLog>()),
      refusals_([](const QString& line) { jx::log::PostLog(jx::log::Level::Warning, line); }) {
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
    incoming_.reset();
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

    origins_ = OriginPolicy(settings_.allowedOrigins);
    refusals_.setInterval(settings_.refusalSummaryIntervalMs);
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
    refusals_.flush();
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
    partialTotal_ = 0;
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

qint64 WebSocketServer::heldBytes() const { return dispatcher_->heldBytes(); }

void WebSocketServer::setLogTextFilter(std::function<QString(const QString&)> filter) {
    log_->setTextFilter(std::move(filter));
}

void WebSocketServer::flushLog() { log_->flush(); }

void WebSocketServer::acceptPending(QTcpServer* listener) {
    while (QTcpSocket* socket = listener->nextPendingConnection()) {
        // Sockets that have not finished their request yet are capped as
        // well: each holds a descriptor until its time-out.
        if (settings_.maxConnections > 0 && incoming_->children().size() >= settings_.maxConnections) {
            logServer(QStringLiteral("%1:%2 dropped: %3 connections are still sending their request")
                          .arg(socket->peerAddress().toString())
                          .arg(socket->peerPort())
                          .arg(settings_.maxConnections));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(rawSockets_.get());
        new IncomingSocket(socket, settings_, *this, incoming_.get());
    }
}

void WebSocketServer::acceptRfc6455(QTcpSocket* socket, const HttpRequest& request) {
    auto connection = Rfc6455Connection::create(socket, request.path(), settings_.maxMessageBytes, log_.get(), this);
    connection->setIdleTimeout(settings_.idleTimeoutMs);
    registerConnection(connection);
}

void WebSocketServer::acceptHixie76(QTcpSocket* socket, const HttpRequest& request) {
    auto connection = Hixie76Connection::create(socket, request.path(), settings_.maxMessageBytes, log_.get(), this);
    connection->setIdleTimeout(settings_.idleTimeoutMs);
    registerConnection(connection);
}

void WebSocketServer::acceptEventStream(QTcpSocket* socket, const HttpRequest& request) {
    const QByteArray origin = request.hasHeader("Origin") ? request.header("Origin") : QByteArray();
    registerConnection(
        EventStreamConnection::create(socket, request.path(), origin, settings_.sseRetrySeconds, log_.get(), this));
}

IncomingSocketOwner::Posted WebSocketServer::acceptPosted(const QString& connectionId, const QString& text) {
    const auto found = connections_.find(connectionId);
    if (found == connections_.end() || found->second->protocol() != Connection::Protocol::ServerSentEvents)
        return Posted::UnknownConnection;
    return static_cast<EventStreamConnection&>(*found->second).deliverPosted(text) ? Posted::Taken : Posted::Refused;
}

bool WebSocketServer::hasRoomForConnection() const {
    return settings_.maxConnections <= 0 || connections_.size() < static_cast<std::size_t>(settings_.maxConnections);
}

void WebSocketServer::handshakeFailed(const QString& error) { reportException(nullptr, error); }

void WebSocketServer::warn(RefusalWarnings::Kind kind, const QString& line) {
    logServer(line);
    refusals_.warn(kind, line);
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

QString WebSocketServer::heldBackRefusal(const Connection& connection, qint64 bytes) const {
    // A message is always taken when nothing else is held; beyond that the
    // caps keep pages from piling up memory while a preview or a box is open.
    const qint64 ownHeld = dispatcher_->heldBytes(connection);
    const qint64 allHeld = dispatcher_->heldBytes() + partialTotal_ - connection.partialBytes();
    const qint64 ownCap = settings_.maxHeldBytesPerConnection;
    const qint64 allCap = settings_.maxHeldBytesTotal;
    if (ownCap > 0 && ownHeld > 0 && ownHeld + bytes > ownCap)
        return QStringLiteral("messages held back for this connection would pass %1 bytes").arg(ownCap);
    if (allCap > 0 && allHeld > 0 && allHeld + bytes > allCap)
        return QStringLiteral("messages held back for all connections would pass %1 bytes").arg(allCap);
    return {};
}

void WebSocketServer::refuseHeldBack(Connection& connection, const QString& what, const QString& reason) {
    const auto& endpoint = connection.endpoint();
    const QString line = QStringLiteral("websocket: %1 from %2:%3 refused: %4")
                             .arg(what, endpoint.peerAddress.toString())
                             .arg(endpoint.peerPort)
                             .arg(reason);
    refusals_.warn(RefusalWarnings::Kind::HeldBackLimit, line);
    // 1008 rather than 1013: clients on Qt 6.4 take 1013 for a protocol error.
    connection.refuse(rfc6455::kPolicyViolation, reason);
}

bool WebSocketServer::connectionMessage(const std::shared_ptr<Connection>& connection, const QString& text) {
    const qint64 bytes = MessageDispatcher::bytesOf(text);
    // Nothing is held at all most of the time (heartbeats): no cap to look at.
    if (dispatcher_->heldBytes() > 0 || partialTotal_ > connection->partialBytes()) {
        if (const QString reason = heldBackRefusal(*connection, bytes); !reason.isEmpty()) {
            refuseHeldBack(*connection, QStringLiteral("message of %1 bytes").arg(bytes), reason);
            return false;
        }
    }
    dispatcher_->post(connection, text);
    return true;
}

bool WebSocketServer::connectionPartial(const std::shared_ptr<Connection>& connection, qint64 previousBytes) {
    const qint64 bytes = connection->partialBytes();
    partialTotal_ += bytes - previousBytes;
    if (bytes <= previousBytes) return true;
    const QString reason = heldBackRefusal(*connection, bytes);
    if (reason.isEmpty()) return true;
    refuseHeldBack(*connection, QStringLiteral("unfinished message of %1 bytes so far").arg(bytes), reason);
    return false;
}

void WebSocketServer::connectionError(const std::shared_ptr<Connection>& connection, const QString& error) {
    reportException(connection.get(), error);
}

void WebSocketServer::connectionClosed(const std::shared_ptr<Connection>& connection) {
    if (connections_.erase(connection->Guid())) partialTotal_ -= connection->partialBytes();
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
