#include "platform/websocket/Hixie76Connection.h"

namespace jx::websocket {

std::shared_ptr<Hixie76Connection> Hixie76Connection::create(QTcpSocket* socket, QString path, qint64 maxMessageBytes,
                                                             ProtocolLog* log, ConnectionEvents* events) {
    return std::make_shared<Hixie76Connection>(socket, std::move(path), maxMessageBytes, log, events);
}

Hixie76Connection::Hixie76Connection(QTcpSocket* socket, QString path, qint64 maxMessageBytes, ProtocolLog* log,
                                     ConnectionEvents* events)
    : TcpConnection(Protocol::Hixie76, socket, std::move(path), log, events), reader_(maxMessageBytes) {}

void Hixie76Connection::sendText(const QString& text) { write(hixie76::textFrame(text)); }

void Hixie76Connection::closeTransport() {
    if (!closingSent_) {
        closingSent_ = true;
        write(hixie76::closingFrame());
    }
    disconnectSocket();
}

void Hixie76Connection::received(const QByteArray& data) {
    if (closingSent_) return;
    reader_.append(data);
    // Keep this object alive while a handler runs for one of its frames.
    const auto keep = shared_from_this();
    for (;;) {
        QString text;
        QString error;
        switch (reader_.next(text, error)) {
        case hixie76::FrameReader::Result::NeedMore: receivedPart(reader_.heldBytes()); return;
        case hixie76::FrameReader::Result::Text:
            if (!receivedText(text)) return;
            break;
        case hixie76::FrameReader::Result::Skipped: logLine(QStringLiteral("non-text frame ignored")); break;
        case hixie76::FrameReader::Result::Close:
            closingHandshakeSeen_ = true;
            logLine(QStringLiteral("closing frame received"));
            closeTransport();
            return;
        case hixie76::FrameReader::Result::Error:
            failed(error);
            closeTransport();
            return;
        }
        if (!isConnected() || closingSent_) return;
    }
}

} // namespace jx::websocket
