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

QByteArray ProtocolLog::timeStamp() {
    // Formatting local time is slow; the part up to the seconds changes once a second.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = now / 1000;
    if (second != stampSecond_) {
        stampSecond_ = second;
        stampPrefix_ = QDateTime::fromSecsSinceEpoch(second).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    }
    const int millis = int(now % 1000);
    QByteArray stamp = stampPrefix_;
    stamp += '.';
    stamp += char('0' + millis / 100);
    stamp += char('0' + millis / 10 % 10);
    stamp += char('0' + millis % 10);
    return stamp;
}

void ProtocolLog::write(const QString& connectionId, const QString& line) {
    if (!file_.isOpen()) return;
    QByteArray text = timeStamp();
    if (!connectionId.isEmpty()) text += " [" + connectionId.toLatin1() + ']';
    text += ' ';
    text += line.toUtf8();
    text += '\n';
    file_.write(text);
    if (!flushTimer_.isActive()) flushTimer_.start();
}

void ProtocolLog::writeText(const QString& connectionId, const QString& direction, const QString& text) {
    if (!file_.isOpen()) return;
    write(connectionId, direction + QStringLiteral(": ") + (filter_ ? filter_(text) : text));
}

void ProtocolLog::flush() {
    if (file_.isOpen()) file_.flush();
}

} // namespace jx::websocket
