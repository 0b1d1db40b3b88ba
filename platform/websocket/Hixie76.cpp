#include "platform/websocket/Hixie76.h"

#include "platform/websocket/HttpRequest.h"

#include <QCryptographicHash>
#include <QtEndian>

#include <limits>

namespace jx::websocket::hixie76 {

std::optional<quint32> keyNumber(const QByteArray& key) {
    quint64 number = 0;
    quint64 spaces = 0;
    for (char c : key) {
        if (c >= '0' && c <= '9') {
            if (number > (std::numeric_limits<quint64>::max() - 9) / 10) return std::nullopt;
            number = number * 10 + static_cast<quint64>(c - '0');
        } else if (c == ' ') {
            ++spaces;
        }
    }
    if (spaces == 0 || number % spaces != 0) return std::nullopt;
    const quint64 value = number / spaces;
    if (value > 0xFFFFFFFFull) return std::nullopt;
    return static_cast<quint32>(value);
}

std::optional<QByteArray> challengeResponse(const QByteArray& key1, const QByteArray& key2, const QByteArray& key3) {
    const auto first = keyNumber(key1);
    const auto second = keyNumber(key2);
    if (!first || !second || key3.size() != 8) return std::nullopt;
    QByteArray challenge(16, '\0');
    qToBigEndian(*first, challenge.data());
    qToBigEndian(*second, challenge.data() + 4);
    std::copy(key3.begin(), key3.end(), challenge.begin() + 8);
    return QCryptographicHash::hash(challenge, QCryptographicHash::Md5);
}

bool isHandshake(const HttpRequest& request) {
    return request.method == "GET" && request.hasHeader("Sec-WebSocket-Key1") &&
           request.hasHeader("Sec-WebSocket-Key2") && request.headerHasToken("Upgrade", "websocket");
}

std::optional<QByteArray> serverHandshake(const HttpRequest& request, const QByteArray& key3) {
    const auto response =
        challengeResponse(request.header("Sec-WebSocket-Key1"), request.header("Sec-WebSocket-Key2"), key3);
    if (!response) return std::nullopt;
    QByteArray out = "HTTP/1.1 101 WebSocket Protocol Handshake\r\n"
                     "Upgrade: WebSocket\r\n"
                     "Connection: Upgrade\r\n";
    if (request.hasHeader("Origin")) out += "Sec-WebSocket-Origin: " + request.header("Origin") + "\r\n";
    out += "Sec-WebSocket-Location: ws://" + request.header("Host") + request.target + "\r\n";
    if (request.hasHeader("Sec-WebSocket-Protocol"))
        out += "Sec-WebSocket-Protocol: " + request.header("Sec-WebSocket-Protocol") + "\r\n";
    out += "\r\n";
    out += *response;
    return out;
}

QByteArray textFrame(const QString& text) {
    QByteArray frame;
    const QByteArray payload = text.toUtf8();
    frame.reserve(payload.size() + 2);
    frame += '\x00';
    frame += payload;
    frame += '\xFF';
    return frame;
}

QByteArray closingFrame() { return QByteArray("\xFF\x00", 2); }

FrameReader::Result FrameReader::next(QString& text, QString& error) {
    if (buffer_.isEmpty()) return Result::NeedMore;
    const auto type = static_cast<unsigned char>(buffer_.at(0));
    if ((type & 0x80) == 0) {
        // Sentinel frame: payload up to 0xFF.
        const qsizetype end = buffer_.indexOf('\xFF', std::max<qsizetype>(1, scanned_));
        if (end < 0) {
            scanned_ = buffer_.size();
            if (buffer_.size() - 1 > maxFrameBytes_) {
                error = QStringLiteral("frame larger than %1 bytes").arg(maxFrameBytes_);
                return Result::Error;
            }
            return Result::NeedMore;
        }
        const QByteArray payload = buffer_.mid(1, end - 1);
        buffer_.remove(0, end + 1);
        scanned_ = 0;
        if (type != 0x00) return Result::Skipped;
        text = QString::fromUtf8(payload);
        return Result::Text;
    }
    // Length-prefixed frame: the length in 7-bit groups, high bit continues.
    quint64 length = 0;
    qsizetype pos = 1;
    for (;;) {
        if (pos >= buffer_.size()) return Result::NeedMore;
        const auto b = static_cast<unsigned char>(buffer_.at(pos++));
        length = length * 128 + (b & 0x7F);
        if (length > static_cast<quint64>(maxFrameBytes_)) {
            error = QStringLiteral("frame larger than %1 bytes").arg(maxFrameBytes_);
            return Result::Error;
        }
        if ((b & 0x80) == 0) break;
    }
    if (type == 0xFF && length == 0) {
        buffer_.remove(0, pos);
        return Result::Close;
    }
    if (static_cast<quint64>(buffer_.size() - pos) < length) return Result::NeedMore;
    buffer_.remove(0, pos + static_cast<qsizetype>(length));
    return Result::Skipped;
}

} // namespace jx::websocket::hixie76
