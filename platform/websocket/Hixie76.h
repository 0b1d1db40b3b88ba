#pragma once
// The older draft-76 WebSocket handshake and framing that some browsers of
// the web application still speak: text frames are 0x00, UTF-8, 0xFF; the
// closing frame is 0xFF 0x00.
#include <QByteArray>
#include <QString>
#include <optional>

namespace jx::websocket {

struct HttpRequest;

namespace hixie76 {

// The number a Sec-WebSocket-Key1/Key2 value stands for: its digits read as
// one number, divided by the count of its spaces. nullopt for a key without
// spaces, one whose number is not a multiple of them, or one beyond 32 bits.
std::optional<quint32> keyNumber(const QByteArray& key);

// The 16 bytes that end the server's handshake: MD5 of both key numbers
// (big-endian, 4 bytes each) and the 8 bytes the client sent after its head.
std::optional<QByteArray> challengeResponse(const QByteArray& key1, const QByteArray& key2, const QByteArray& key3);

// True when the head asks for a draft-76 WebSocket.
bool isHandshake(const HttpRequest& request);

// The whole server handshake for a request and its 8 body bytes; nullopt
// when the keys are invalid.
std::optional<QByteArray> serverHandshake(const HttpRequest& request, const QByteArray& key3);

QByteArray textFrame(const QString& text);
QByteArray closingFrame();

// Takes bytes as they arrive and hands out whole frames.
class FrameReader {
public:
    enum class Result { NeedMore, Text, Skipped, Close, Error };

    explicit FrameReader(qint64 maxFrameBytes) : maxFrameBytes_(maxFrameBytes) {}

    void append(const QByteArray& data) { buffer_ += data; }
    // Takes the next frame off the buffer. A Text result leaves its payload
    // in `text`; Error leaves a reason in `error`.
    Result next(QString& text, QString& error);
    // Bytes of frames not read whole yet.
    qsizetype heldBytes() const { return buffer_.size(); }

private:
    QByteArray buffer_;
    qsizetype scanned_ = 0;  // bytes of an open text frame already searched for its end
    qint64 maxFrameBytes_;
};

} // namespace hixie76
} // namespace jx::websocket
