#include "platform/websocket/Rfc6455.h"

#include "platform/websocket/HttpRequest.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace jx::websocket::rfc6455 {

namespace {

constexpr quint8 kContinuation = 0x0;
constexpr quint8 kText = 0x1;
constexpr quint8 kBinary = 0x2;
constexpr quint8 kClose = 0x8;
constexpr quint8 kPing = 0x9;
constexpr quint8 kPong = 0xA;

QByteArray frame(quint8 opcode, const QByteArray& payload) {
    QByteArray out;
    const qsizetype size = payload.size();
    out.reserve(size + 10);
    out += char(0x80 | opcode);
    if (size < 126) {
        out += char(size);
    } else if (size < 65536) {
        out += char(126);
        char length[2];
        qToBigEndian(quint16(size), length);
        out.append(length, 2);
    } else {
        out += char(127);
        char length[8];
        qToBigEndian(quint64(size), length);
        out.append(length, 8);
    }
    out += payload;
    return out;
}

} // namespace

bool isHandshake(const HttpRequest& request) {
    return request.method == "GET" && request.headerHasToken("Upgrade", "websocket") &&
           request.hasHeader("Sec-WebSocket-Key");
}

QByteArray acceptKey(const QByteArray& clientKey) {
    return QCryptographicHash::hash(clientKey + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1)
        .toBase64();
}

std::optional<QByteArray> serverHandshake(const HttpRequest& request) {
    const QByteArray key = request.header("Sec-WebSocket-Key");
    const auto decoded = QByteArray::fromBase64Encoding(key, QByteArray::AbortOnBase64DecodingErrors);
    if (!isHandshake(request) || request.version != "HTTP/1.1" || request.header("Sec-WebSocket-Version") != "13" ||
        !decoded || decoded.decoded.size() != 16)
        return std::nullopt;
    return QByteArray("HTTP/1.1 101 Switching Protocols\r\n"
                      "Upgrade: websocket\r\n"
                      "Connection: Upgrade\r\n"
                      "Sec-WebSocket-Accept: ") +
           acceptKey(key) + "\r\n\r\n";
}

QByteArray textFrame(const QString& text) { return frame(kText, text.toUtf8()); }

QByteArray pingFrame(const QByteArray& payload) { return frame(kPing, payload.left(125)); }

QByteArray pongFrame(const QByteArray& payload) { return frame(kPong, payload.left(125)); }

QByteArray closeFrame(quint16 code, const QString& reason) {
    QByteArray payload(2, '\0');
    qToBigEndian(code, payload.data());
    // A control frame holds 125 bytes; cut the reason without splitting a character.
    QByteArray text = reason.toUtf8();
    if (text.size() > 123) {
        qsizetype cut = 123;
        while (cut > 0 && (quint8(text[cut]) & 0xC0) == 0x80) --cut;
        text.truncate(cut);
    }
    return frame(kClose, payload + text);
}

void FrameReader::append(const QByteArray& data) {
    if (pos_ > 0 && pos_ == buffer_.size()) {
        buffer_.clear();
        pos_ = 0;
    }
    buffer_ += data;
}

FrameReader::Result FrameReader::fail(Frame& frame, quint16 code, const QString& error) {
    broken_ = true;
    brokenCode_ = code;
    brokenError_ = error;
    buffer_.clear();
    pos_ = 0;
    message_.clear();
    frame.code = code;
    frame.error = error;
    return Result::Error;
}

FrameReader::Result FrameReader::next(Frame& frame) {
    frame = Frame{};
    if (broken_) return fail(frame, brokenCode_, brokenError_);
    for (;;) {
        const qsizetype available = buffer_.size() - pos_;
        if (available < 2) break;
        const auto* head = reinterpret_cast<const quint8*>(buffer_.constData() + pos_);
        const bool fin = head[0] & 0x80;
        const quint8 opcode = head[0] & 0x0F;
        if (head[0] & 0x70) return fail(frame, kProtocolError, QStringLiteral("reserved frame bits set"));
        if (!(head[1] & 0x80)) return fail(frame, kProtocolError, QStringLiteral("unmasked client frame"));

        quint64 length = head[1] & 0x7F;
        qsizetype headerSize = 2;
        if (length == 126) {
            if (available < 4) break;
            length = qFromBigEndian<quint16>(head + 2);
            headerSize = 4;
        } else if (length == 127) {
            if (available < 10) break;
            length = qFromBigEndian<quint64>(head + 2);
            headerSize = 10;
            if (length >> 63) return fail(frame, kProtocolError, QStringLiteral("frame length out of range"));
        }

        const bool control = opcode & 0x8;
        if (control) {
            if (opcode != kClose && opcode != kPing && opcode != kPong)
                return fail(frame, kProtocolError, QStringLiteral("unknown control frame %1").arg(opcode));
            if (!fin || length > 125)
                return fail(frame, kProtocolError, QStringLiteral("fragmented or oversized control frame"));
        } else {
            if (opcode != kContinuation && opcode != kText && opcode != kBinary)
                return fail(frame, kProtocolError, QStringLiteral("unknown data frame %1").arg(opcode));
            if (opcode == kContinuation && messageOpcode_ < 0)
                return fail(frame, kProtocolError, QStringLiteral("continuation frame without a message"));
            if (opcode != kContinuation && messageOpcode_ >= 0)
                return fail(frame, kProtocolError, QStringLiteral("new message before the last one ended"));
            if (length > quint64(maxMessageBytes_) || quint64(message_.size()) + length > quint64(maxMessageBytes_))
                return fail(frame, kMessageTooBig,
                            QStringLiteral("message larger than %1 bytes").arg(maxMessageBytes_));
        }

        headerSize += 4;  // masking key
        if (quint64(available) < quint64(headerSize) + length) break;
        const quint8* mask = head + headerSize - 4;
        const auto* source = head + headerSize;
        QByteArray payload(qsizetype(length), Qt::Uninitialized);
        auto* target = reinterpret_cast<quint8*>(payload.data());
        for (qsizetype i = 0; i < qsizetype(length); ++i) target[i] = source[i] ^ mask[i & 3];
        pos_ += headerSize + qsizetype(length);

        if (control) {
            if (opcode == kPing) {
                frame.payload = std::move(payload);
                return Result::Ping;
            }
            if (opcode == kPong) {
                frame.payload = std::move(payload);
                return Result::Pong;
            }
            if (payload.size() == 1) return fail(frame, kProtocolError, QStringLiteral("close frame of one byte"));
            if (payload.size() >= 2) {
                frame.code = qFromBigEndian<quint16>(payload.constData());
                frame.payload = payload.mid(2);
            }
            return Result::Close;
        }

        if (opcode != kContinuation) messageOpcode_ = opcode;
        if (message_.isEmpty())
            message_ = std::move(payload);
        else
            message_ += payload;
        if (!fin) continue;

        const int messageOpcode = std::exchange(messageOpcode_, -1);
        const QByteArray whole = std::exchange(message_, QByteArray());
        if (messageOpcode == kText) {
            frame.text = QString::fromUtf8(whole);
            return Result::Text;
        }
        frame.payload = whole;
        return Result::Binary;
    }
    // Drop what has been read, so that the buffer holds the next frame only.
    if (pos_ > 0) {
        buffer_.remove(0, pos_);
        pos_ = 0;
    }
    return Result::NeedMore;
}

} // namespace jx::websocket::rfc6455
