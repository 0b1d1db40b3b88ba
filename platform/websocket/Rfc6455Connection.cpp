#include "platform/websocket/Rfc6455Connection.h"

namespace jx::websocket {

namespace {
// The code a closing frame is answered with: the peer's own, when it is one
// that may be sent.
quint16 answerCode(quint16 code) {
    const bool sendable = code >= 1000 && code < 5000 && code != 1004 && code != 1005 && code != 1006 && code != 1015;
    return sendable ? code : rfc6455::kNormal;
}
} // namespace

std::shared_ptr<Rfc6455Connection> Rfc6455Connection::create(QTcpSocket* socket, QString path, qint64 maxMessageBytes,
                                                             ProtocolLog* log, ConnectionEvents* events) {
    return std::make_shared<Rfc6455Connection>(socket, std::move(path), maxMessageBytes, log, events);
}

Rfc6455Connection::Rfc6455Connection(QTcpSocket* socket, QString path, qint64 maxMessageBytes, ProtocolLog* log,
                                     ConnectionEvents* events)
    : TcpConnection(Protocol::WebSocket, socket, std::move(path), log, events), reader_(maxMessageBytes) {}

void Rfc6455Connection::sendText(const QString& text) { write(rfc6455::textFrame(text)); }

void Rfc6455Connection::heartbeat() {
    if (!isConnected() || closeSent_) return;
    logLine(QStringLiteral("ping"));
    write(rfc6455::pingFrame());
}

void Rfc6455Connection::refuse(quint16 code, const QString& reason) {
    if (!isConnected()) return;
    logLine(QStringLiteral("closed with %1: %2").arg(code).arg(reason));
    closeWith(code, reason);
}

void Rfc6455Connection::closeWith(quint16 code, const QString& reason) {
    if (!closeSent_) {
        closeSent_ = true;
        write(rfc6455::closeFrame(code, reason));
    }
    disconnectSocket();
}

void Rfc6455Connection::received(const QByteArray& data) {
    if (closeSent_) return;  // the peer's last frames after our close are not read
    reader_.append(data);
    // Keep this object alive while a handler runs for one of its messages.
    const auto keep = shared_from_this();
    for (;;) {
        rfc6455::FrameReader::Frame frame;
        switch (reader_.next(frame)) {
        case rfc6455::FrameReader::Result::NeedMore: receivedPart(reader_.heldBytes()); return;
        case rfc6455::FrameReader::Result::Text:
            if (!receivedText(frame.text)) return;
            break;
        case rfc6455::FrameReader::Result::Binary:
            logLine(QStringLiteral("binary message of %1 bytes ignored").arg(frame.payload.size()));
            break;
        case rfc6455::FrameReader::Result::Ping: write(rfc6455::pongFrame(frame.payload)); break;
        case rfc6455::FrameReader::Result::Pong: logLine(QStringLiteral("pong")); break;
        case rfc6455::FrameReader::Result::Close:
            closingHandshakeSeen_ = true;
            logLine(QStringLiteral("close code %1 %2").arg(frame.code).arg(QString::fromUtf8(frame.payload)));
            closeWith(answerCode(frame.code), {});
            return;
        case rfc6455::FrameReader::Result::Error:
            logLine(QStringLiteral("closed with %1: %2").arg(frame.code).arg(frame.error));
            failed(frame.error);
            if (isConnected()) closeWith(frame.code, frame.error);
            return;
        }
        if (!isConnected() || closeSent_) return;
    }
}

} // namespace jx::websocket
