#include "platform/copydata/Frame.h"

#include "platform/core/Exception.h"

#include <QIODevice>
#include <QtEndian>

namespace jx::copydata::frame {

namespace {

constexpr int kRequestHead = 8 + 4;  // dwData, cbData

QByteArray withHeader(Type type, const QByteArray& body) {
    QByteArray out(kLengthSize + 1, Qt::Uninitialized);
    qToLittleEndian<quint32>(static_cast<quint32>(body.size() + 1), out.data());
    out[kLengthSize] = static_cast<char>(type);
    out += body;
    return out;
}

} // namespace

QByteArray request(const CopyDataMessage& message) {
    const qsizetype units = message.text.size() + 1;
    const qsizetype length = 1 + kRequestHead + 2 * units;
    if (length > static_cast<qsizetype>(kMaxLength)) {
        throw Exception(QStringLiteral("copydata: a text of %1 characters is too long to send (at most %2)")
                            .arg(message.text.size())
                            .arg((kMaxLength - 1 - kRequestHead) / 2 - 1));
    }
    QByteArray body(kRequestHead + 2 * units, Qt::Uninitialized);
    char* p = body.data();
    qToLittleEndian<quint64>(message.dwData, p);
    qToLittleEndian<quint32>(message.cbData, p + 8);
    p += kRequestHead;
    for (QChar c : message.text) {
        qToLittleEndian<quint16>(c.unicode(), p);
        p += 2;
    }
    qToLittleEndian<quint16>(0, p);
    return withHeader(Type::Request, body);
}

QByteArray reply(qint64 result) {
    QByteArray body(8, Qt::Uninitialized);
    qToLittleEndian<qint64>(result, body.data());
    return withHeader(Type::Reply, body);
}

QByteArray busy() { return withHeader(Type::Busy, {}); }

Status take(QIODevice& device, Frame& frame, QString& failure) {
    if (device.bytesAvailable() < kLengthSize) return Status::Incomplete;
    const QByteArray head = device.peek(kLengthSize);
    if (head.size() < kLengthSize) return Status::Incomplete;
    const quint32 length = qFromLittleEndian<quint32>(head.constData());
    if (length == 0 || length > kMaxLength) {
        failure = QStringLiteral("copydata: frame of %1 bytes refused (at most %2)").arg(length).arg(kMaxLength);
        return Status::Invalid;
    }
    if (device.bytesAvailable() < kLengthSize + static_cast<qint64>(length)) return Status::Incomplete;
    QByteArray whole = device.read(kLengthSize + length);
    const auto type = static_cast<quint8>(whole.at(kLengthSize));
    if (type < static_cast<quint8>(Type::Request) || type > static_cast<quint8>(Type::Busy)) {
        failure = QStringLiteral("copydata: unknown frame type %1").arg(type);
        return Status::Invalid;
    }
    frame.type = static_cast<Type>(type);
    frame.body = whole.mid(kLengthSize + 1);
    return Status::Complete;
}

CopyDataMessage parseRequest(const QByteArray& body) {
    const qsizetype textBytes = body.size() - kRequestHead;
    if (textBytes < 2 || textBytes % 2 != 0) {
        throw Exception(QStringLiteral("copydata: malformed message of %1 bytes").arg(body.size()));
    }
    const char* p = body.constData();
    CopyDataMessage message;
    message.dwData = qFromLittleEndian<quint64>(p);
    message.cbData = qFromLittleEndian<quint32>(p + 8);
    p += kRequestHead;
    const qsizetype units = textBytes / 2;
    if (qFromLittleEndian<quint16>(p + 2 * (units - 1)) != 0) {
        throw Exception(QStringLiteral("copydata: message text without its terminating NUL"));
    }
    message.text.reserve(units - 1);
    for (qsizetype i = 0; i < units; ++i) {
        const quint16 unit = qFromLittleEndian<quint16>(p + 2 * i);
        if (unit == 0) break;  // the receiver reads a NUL-terminated text
        message.text.append(QChar(unit));
    }
    return message;
}

qint64 parseReply(const QByteArray& body) {
    if (body.size() != 8) throw Exception(QStringLiteral("copydata: malformed answer of %1 bytes").arg(body.size()));
    return qFromLittleEndian<qint64>(body.constData());
}

} // namespace jx::copydata::frame
