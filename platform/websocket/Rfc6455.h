#pragma once
// RFC 6455 on a plain TCP socket: the server's handshake and the framing.
// Qt WebSockets decodes every fragment of a text message on its own and
// closes with 1007 when a fragment ends inside a character, which Qt's own
// client does at every 512 KiB; it also takes unmasked client frames. So
// the server frames by itself: a message is decoded once, when it is whole.
#include <QByteArray>
#include <QString>
#include <optional>

namespace jx::websocket {

struct HttpRequest;

namespace rfc6455 {

enum CloseCode : quint16 {
    kNormal = 1000,
    kProtocolError = 1002,
    kPolicyViolation = 1008,
    kMessageTooBig = 1009,
};

// True when the head asks for an RFC 6455 WebSocket (Upgrade and a key).
bool isHandshake(const HttpRequest& request);
// The value of Sec-WebSocket-Accept for a client key.
QByteArray acceptKey(const QByteArray& clientKey);
// The 101 response; nullopt when the request is no valid version-13
// handshake. Subprotocols and extensions (compression) are never taken.
std::optional<QByteArray> serverHandshake(const HttpRequest& request);

// Server frames are never masked.
QByteArray textFrame(const QString& text);
QByteArray pingFrame(const QByteArray& payload = {});
QByteArray pongFrame(const QByteArray& payload);
QByteArray closeFrame(quint16 code, const QString& reason = {});

// Takes bytes as they arrive and hands out whole messages and control
// frames. Fragments of a message are joined first; the text is decoded
// once, with invalid UTF-8 replaced by U+FFFD (texts are not validated).
class FrameReader {
public:
    enum class Result { NeedMore, Text, Binary, Ping, Pong, Close, Error };

    struct Frame {
        QString text;        // Text
        QByteArray payload;  // Binary, Ping, Pong; the reason bytes of Close
        quint16 code = 0;    // Close (0 when the peer gave none); Error: the close code to send
        QString error;       // Error: why the connection must close
    };

    explicit FrameReader(qint64 maxMessageBytes) : maxMessageBytes_(maxMessageBytes) {}

    void append(const QByteArray& data);
    // Takes the next message or control frame off the buffer. After an
    // Error the reader stays broken and returns Error again.
    Result next(Frame& frame);
    // Bytes held: unread input and the fragments of an open message.
    qsizetype heldBytes() const { return buffer_.size() - pos_ + message_.size(); }

private:
    Result fail(Frame& frame, quint16 code, const QString& error);

    QByteArray buffer_;
    qsizetype pos_ = 0;          // start of the unread part of buffer_
    QByteArray message_;         // fragments of the open message
    int messageOpcode_ = -1;     // 1 text, 2 binary; -1 when none is open
    qint64 maxMessageBytes_;
    bool broken_ = false;
    quint16 brokenCode_ = 0;
    QString brokenError_;
};

} // namespace rfc6455
} // namespace jx::websocket
