#include "platform/websocket/ProtocolLog.h"

#include "platform/files/PrivateFiles.h"

#include <QDateTime>
#include <QFileInfo>

namespace jx::websocket {

namespace {
constexpr int kFlushDelayMs = 200;
}

ProtocolLog::ProtocolLog(QObject* parent) : QObject(parent) {
    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(kFlushDelayMs);
    connect(&flushTimer_, &QTimer::timeout, this, &ProtocolLog::flush);
}

ProtocolLog::~ProtocolLog() { close(); }

bool ProtocolLog::open(const QString& fileName, QString* error) {
    close();
    if (fileName.isEmpty()) return true;
    const QFileInfo info(fileName);
    // The log holds request texts: its folder and file are the user's alone.
    if (!files::EnsurePrivateFolder(info.absolutePath())) {
        if (error) *error = QStringLiteral("cannot create folder %1").arg(info.absolutePath());
        return false;
    }
    file_.setFileName(info.absoluteFilePath());
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error) *error = file_.errorString();
        return false;
    }
    files::RestrictToOwner(file_.handle());
    return true;
}

void ProtocolLog::close() {
    flushTimer_.stop();
    if (file_.isOpen()) file_.close();
}

void ProtocolLog::appendTimeStamp(QByteArray& out) {
    // Formatting local time is slow; the part up to the seconds changes once a second.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = now / 1000;
    if (second != stampSecond_) {
        stampSecond_ = second;
        stampPrefix_ = QDateTime::fromSecsSinceEpoch(second).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    }
    const int millis = int(now % 1000);
    const char fraction[] = {'.', char('0' + millis / 100), char('0' + millis / 10 % 10), char('0' + millis % 10)};
    out += stampPrefix_;
    out.append(fraction, sizeof fraction);
}

void ProtocolLog::write(const QString& connectionId, const QString& line) { writeLine(connectionId, {}, line); }

void ProtocolLog::writeText(const QString& connectionId, const QString& direction, const QString& text) {
    if (!file_.isOpen()) return;
    writeLine(connectionId, direction, filter_ ? filter_(text) : text);
}

void ProtocolLog::writeLine(QStringView connectionId, QStringView direction, QStringView text) {
    if (!file_.isOpen()) return;
    // Built in one buffer kept between lines: two lines go with every message.
    line_.resize(0);
    appendTimeStamp(line_);
    // Connection ids and directions are plain ASCII.
    const auto appendAscii = [this](QStringView ascii) {
        const qsizetype at = line_.size();
        line_.resize(at + ascii.size());
        char* out = line_.data() + at;
        for (const QChar c : ascii) *out++ = char(c.unicode() < 0x80 ? c.unicode() : '?');
    };
    if (!connectionId.isEmpty()) {
        line_ += " [";
        appendAscii(connectionId);
        line_ += ']';
    }
    line_ += ' ';
    if (!direction.isEmpty()) {
        appendAscii(direction);
        line_ += ": ";
    }
    line_ += text.toUtf8();
    line_ += '\n';
    // Copied into the file's buffer, so that line_ stays unshared and keeps its memory.
    file_.write(line_.constData(), line_.size());
    if (!flushTimer_.isActive()) flushTimer_.start();
}

void ProtocolLog::flush() {
    if (file_.isOpen()) file_.flush();
}

} // namespace jx::websocket
