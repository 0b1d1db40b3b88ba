#include "platform/websocket/Rfc6455Connection.h"

#include "platform/websocket/SocketErrorText.h"

#include <QWebSocket>

namespace jx::websocket {

namespace {
Connection::Endpoint endpointOf(const QWebSocket& socket) {
    return {socket.peerAddress(), socket.peerPort(), socket.localPort(), socket.requestUrl().path()};
}
} // namespace

std::shared_ptr<Rfc6455Connection> Rfc6455Connection::create(QWebSocket* socket, qint64 maxMessageBytes,
                                                             ProtocolLog* log, ConnectionEvents* events) {
    socket->setMaxAllowedIncomingMessageSize(static_cast<quint64>(maxMessageBytes));
    return std::make_shared<Rfc6455Connection>(Protocol::WebSocket, endpointOf(*socket), log, events, socket);
}

Rfc6455Connection::Rfc6455Connection(Protocol protocol, Endpoint endpoint, ProtocolLog* log, ConnectionEvents* events,
                                     QWebSocket* socket)
    : Connection(protocol, std::move(endpoint), log, events), socket_(socket) {}

Rfc6455Connection::~Rfc6455Connection() = default;

void Rfc6455Connection::attach() {
    const std::weak_ptr<Connection> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<Rfc6455Connection>(weak.lock()); };
    QObject::connect(socket_, &QWebSocket::textMessageReceived, socket_, [self](const QString& text) {
        if (auto connection = self()) connection->receivedText(text);
    });
    QObject::connect(socket_, &QWebSocket::binaryMessageReceived, socket_, [self](const QByteArray& data) {
        if (auto connection = self()) connection->logLine(QStringLiteral("binary message of %1 bytes ignored").arg(data.size()));
    });
    QObject::connect(socket_, &QWebSocket::pong, socket_, [self](quint64 elapsed, const QByteArray&) {
        if (auto connection = self()) connection->logLine(QStringLiteral("pong after %1 ms").arg(elapsed));
    });
    QObject::connect(socket_, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), socket_,
                     [self](QAbstractSocket::SocketError error) {
                         if (auto connection = self())
                             connection->failed(socketErrorText(error, connection->socket_->errorString()));
                     });
    QObject::connect(socket_, &QWebSocket::disconnected, socket_, [self] {
        auto connection = self();
        if (!connection) return;
        connection->logLine(QStringLiteral("close code %1 %2")
                                .arg(connection->socket_->closeCode())
                                .arg(connection->socket_->closeReason()));
        connection->socket_->deleteLater();
        connection->closed();
    });
}

void Rfc6455Connection::sendText(const QString& text) {
    if (socket_) socket_->sendTextMessage(text);
}

void Rfc6455Connection::closeTransport() {
    if (socket_) socket_->close(QWebSocketProtocol::CloseCodeNormal);
}

void Rfc6455Connection::detachTransport() {
    if (!socket_) return;
    QObject::disconnect(socket_, nullptr, socket_, nullptr);
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        socket_->deleteLater();
    else
        QObject::connect(socket_, &QWebSocket::disconnected, socket_, &QObject::deleteLater);
}

void Rfc6455Connection::heartbeat() {
    if (!socket_ || !isConnected()) return;
    logLine(QStringLiteral("ping"));
    socket_->ping();
}

} // namespace jx::websocket
