#include "platform/websocket/Connection.h"

#include "platform/websocket/ProtocolLog.h"

#include <QUuid>
#include <utility>

namespace jx::websocket {

Connection::Connection(Protocol protocol, Endpoint endpoint, ProtocolLog* log, ConnectionEvents* events)
    : guid_(QUuid::createUuid().toString(QUuid::WithoutBraces)),
      protocol_(protocol),
      endpoint_(std::move(endpoint)),
      log_(log),
      events_(events) {}

QString Connection::protocolName() const {
    switch (protocol_) {
    case Protocol::WebSocket: return QStringLiteral("RFC6455");
    case Protocol::Hixie76: return QStringLiteral("Hixie76");
    case Protocol::ServerSentEvents: return QStringLiteral("ServerSentEvents");
    }
    return {};
}

void Connection::WriteData(const QString& text) {
    if (!connected_) {
        logLine(QStringLiteral("write dropped, connection closed"));
        return;
    }
    if (log_) log_->writeText(guid_, QStringLiteral("out"), text);
    sendText(text);
}

void Connection::Close() {
    if (!connected_) return;
    logLine(QStringLiteral("close requested"));
    closeTransport();
}

void Connection::shutdown() {
    if (!connected_) return;
    connected_ = false;
    events_ = nullptr;
    detachTransport();
    closeTransport();
    logLine(QStringLiteral("closed by server stop"));
}

bool Connection::receivedText(const QString& text) {
    if (!connected_ || !events_) return false;
    if (log_) log_->writeText(guid_, QStringLiteral("in"), text);
    return events_->connectionMessage(shared_from_this(), text);
}

bool Connection::receivedPart(qint64 heldBytes) {
    if (heldBytes == partialBytes_) return true;  // most reads end on a frame boundary
    if (!connected_ || !events_) return false;
    const qint64 previous = std::exchange(partialBytes_, heldBytes);
    return events_->connectionPartial(shared_from_this(), previous);
}

void Connection::refuse(quint16, const QString& reason) {
    if (!connected_) return;
    logLine(QStringLiteral("closed: ") + reason);
    closeTransport();
}

void Connection::failed(const QString& error) {
    if (events_)
        events_->connectionError(shared_from_this(), error);
    else
        logLine(QStringLiteral("error: ") + error);
}

void Connection::closed() {
    if (!connected_) return;
    connected_ = false;
    logLine(QStringLiteral("disconnected"));
    if (auto* events = std::exchange(events_, nullptr)) events->connectionClosed(shared_from_this());
}

void Connection::logLine(const QString& line) const {
    if (log_) log_->write(guid_, line);
}

} // namespace jx::websocket
