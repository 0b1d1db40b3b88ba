#include "platform/websocket/EventStreamConnection.h"

#include "platform/websocket/EventStream.h"

namespace jx::websocket {

std::shared_ptr<EventStreamConnection> EventStreamConnection::create(QTcpSocket* socket, QString path,
                                                                     QByteArray origin, int retrySeconds,
                                                                     ProtocolLog* log, ConnectionEvents* events) {
    return std::make_shared<EventStreamConnection>(socket, std::move(path), std::move(origin), retrySeconds, log,
                                                   events);
}

EventStreamConnection::EventStreamConnection(QTcpSocket* socket, QString path, QByteArray origin, int retrySeconds,
                                             ProtocolLog* log, ConnectionEvents* events)
    : TcpConnection(Protocol::ServerSentEvents, socket, std::move(path), log, events),
      origin_(std::move(origin)),
      retrySeconds_(retrySeconds) {}

void EventStreamConnection::start() {
    write(sse::streamStart(Guid(), origin_, retrySeconds_));
    TcpConnection::start();
}

void EventStreamConnection::sendText(const QString& text) { write(sse::messageEvent(text)); }

void EventStreamConnection::heartbeat() {
    if (!isConnected()) return;
    logLine(QStringLiteral("keep-alive"));
    write(sse::keepAlive());
}

} // namespace jx::websocket
