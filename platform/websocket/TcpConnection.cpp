#include "platform/websocket/TcpConnection.h"

#include "platform/websocket/SocketErrorText.h"

#include <QTcpSocket>

namespace jx::websocket {

TcpConnection::TcpConnection(Protocol protocol, QTcpSocket* socket, QString path, ProtocolLog* log,
                             ConnectionEvents* events)
    : Connection(protocol, Endpoint{socket->peerAddress(), socket->peerPort(), socket->localPort(), std::move(path)},
                 log, events),
      socket_(socket) {}

TcpConnection::~TcpConnection() = default;

void TcpConnection::start() {
    const std::weak_ptr<Connection> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<TcpConnection>(weak.lock()); };
    QObject::connect(socket_, &QTcpSocket::readyRead, socket_, [self] {
        auto connection = self();
        if (!connection) return;
        connection->sinceLastRead_.start();
        connection->received(connection->socket_->readAll());
        connection->flushWrites();  // pongs and closing frames of this read
    });
    if (idleTimeoutMs_ > 0) {
        idleTimer_.setSingleShot(true);
        idleTimer_.setInterval(idleTimeoutMs_);
        QObject::connect(&idleTimer_, &QTimer::timeout, socket_, [self] {
            if (auto connection = self()) connection->checkIdle();
        });
        sinceLastRead_.start();
        idleTimer_.start();
    }
    QObject::connect(socket_, &QTcpSocket::errorOccurred, socket_, [self](QAbstractSocket::SocketError error) {
        auto connection = self();
        if (!connection) return;
        if (error == QAbstractSocket::RemoteHostClosedError &&
            (connection->closingHandshakeSeen_ || !connection->dropIsError()))
            return;
        connection->failed(socketErrorText(error, connection->socket_->errorString()));
    });
    QObject::connect(socket_, &QTcpSocket::disconnected, socket_, [self] {
        auto connection = self();
        if (!connection) return;
        connection->idleTimer_.stop();
        connection->socket_->deleteLater();
        connection->closed();
    });
    // Bytes that came with the handshake.
    if (socket_->bytesAvailable() > 0) received(socket_->readAll());
}

void TcpConnection::checkIdle() {
    const qint64 quiet = sinceLastRead_.elapsed();
    if (quiet < idleTimeoutMs_) {
        idleTimer_.start(int(idleTimeoutMs_ - quiet));
        return;
    }
    idleTimedOut(QStringLiteral("nothing received for %1 s").arg(idleTimeoutMs_ / 1000.0, 0, 'g', 6));
}

void TcpConnection::write(const QByteArray& data) {
    if (socket_) socket_->write(data);
}

void TcpConnection::flushWrites() {
    if (socket_) socket_->flush();
}

void TcpConnection::disconnectSocket() {
    if (socket_) socket_->disconnectFromHost();
}

void TcpConnection::detachTransport() {
    idleTimer_.stop();
    if (!socket_) return;
    QObject::disconnect(socket_, nullptr, socket_, nullptr);
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        socket_->deleteLater();
    else
        QObject::connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
}

} // namespace jx::websocket
