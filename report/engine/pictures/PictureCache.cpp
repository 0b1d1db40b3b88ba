#include "report/engine/pictures/PictureCache.h"

#include "platform/core/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace jx::pictures {

PictureCache::PictureCache(const QString& folderText) : FFolder(folderText) {
    // Templates written on Windows say "D:\cache\"; here "/tmp/cache" comes
    // back from the script as "/tmp/cache\" and "/tmp/cache/" as "/tmp/cache/\".
    FFolder.replace(u'\\', u'/');
    while (FFolder.contains(QStringLiteral("//"))) FFolder.replace(QStringLiteral("//"), QStringLiteral("/"));
}

QString PictureCache::filePath(const QString& fileName) const { return FFolder + fileName; }

std::optional<QByteArray> PictureCache::load(const QString& fileName) const {
    const QString path = filePath(fileName);
    if (!QFileInfo::exists(path)) return std::nullopt;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError) return bytes;
        file.close();
    }
    QFile::remove(path);
    return std::nullopt;
}

void PictureCache::store(const QString& fileName, const QByteArray& bytes) const {
    const QString path = filePath(fileName);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Cannot create folder \"%1\"").arg(QDir::toNativeSeparators(folder)));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw Exception(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
    }
}

} // namespace jx::pictures
