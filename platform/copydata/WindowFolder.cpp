#include "platform/copydata/WindowFolder.h"

#include "platform/core/Exception.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace jx::copydata::folder {

namespace {

const QString kFolderName = QStringLiteral("jxwindows");

QString key(const QByteArray& kind, const QList<QString>& parts) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(kind);
    hash.addData(QByteArray::number(static_cast<qulonglong>(geteuid())));
    for (const QString& part : parts) {
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(part.toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QString classKey(const QString& className) { return key("jxwindow-class", {className.toCaseFolded()}); }

QString titleKey(const QString& className, const QString& title) {
    return key("jxwindow-title", {className.toCaseFolded(), title});
}

} // namespace

QString open(const QString& runtimeFolder) {
    if (runtimeFolder.isEmpty()) throw Exception(QStringLiteral("copydata: no runtime folder"));
    const QString folder = QDir(runtimeFolder).filePath(kFolderName);
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        throw Exception(QStringLiteral("copydata: %1: %2").arg(folder, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // Anyone who could write here could pose as any window.
    struct stat info {};
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()
        || (info.st_mode & 077) != 0) {
        throw Exception(QStringLiteral("copydata: %1 is not a private folder of this user").arg(folder));
    }
    return folder;
}

QString prefix(const QString& className, const QString& title) {
    QString p = classKey(className) + QLatin1Char('-');
    if (!title.isEmpty()) p += titleKey(className, title) + QLatin1Char('-');
    return p;
}

QString newEntry(const QString& className, const QString& title) {
    return classKey(className) + QLatin1Char('-') + titleKey(className, title) + QLatin1Char('-')
           + QString::number(static_cast<qint64>(getpid())) + QLatin1Char('-')
           + QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, QLatin1Char('0'));
}

qint64 processOf(const QString& entry) {
    const QStringList parts = entry.split(QLatin1Char('-'));
    if (parts.size() != 4) return 0;
    bool ok = false;
    const qint64 pid = parts[2].toLongLong(&ok);
    return ok ? pid : 0;
}

QStringList entries(const QString& folder, const QString& prefix) {
    QDir dir(folder);
    QStringList found;
    const auto infos = dir.entryInfoList({prefix + QLatin1Char('*')}, QDir::System | QDir::Files | QDir::Hidden,
                                         QDir::Time);
    for (const QFileInfo& info : infos) found << info.fileName();
    return found;
}

int maxSocketPath() { return static_cast<int>(sizeof(sockaddr_un::sun_path)) - 1; }

} // namespace jx::copydata::folder
