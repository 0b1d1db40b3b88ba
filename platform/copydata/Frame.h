#pragma once
// Frames between a sender and a window:
//   length (u32, little-endian; counts type and body) | type (u8) | body
// Request: dwData (u64) | cbData (u32) | text as UTF-16LE ending in a NUL
// Reply:   result (i64), the handler's result
// Busy:    empty; the handler still runs (in a modal loop or a nested send),
//          so the sender keeps waiting
// All numbers little-endian.
#include "platform/copydata/CopyDataMessage.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace jx::copydata::frame {

enum class Type : quint8 { Request = 1, Reply = 2, Busy = 3 };

// Largest length accepted: about two million characters of text. Anything
// longer is refused before its body is read.
constexpr quint32 kMaxLength = 4u << 20;
constexpr int kLengthSize = 4;

// Throws jx::Exception when the text does not fit in one frame.
QByteArray request(const CopyDataMessage& message);
QByteArray reply(qint64 result);
QByteArray busy();

struct Frame {
    Type type = Type::Busy;
    QByteArray body;
};

enum class Status { Incomplete, Complete, Invalid };

// Takes the next whole frame off the device's read buffer. Invalid (with
// `failure` set) for a length of 0 or above kMaxLength, or an unknown type;
// such a peer is to be dropped.
Status take(QIODevice& device, Frame& frame, QString& failure);

// Throw jx::Exception when the body is malformed.
CopyDataMessage parseRequest(const QByteArray& body);
qint64 parseReply(const QByteArray& body);

} // namespace jx::copydata::frame
