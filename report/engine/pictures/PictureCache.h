#pragma once
// The local picture cache: a plain folder with one file per picture, named
// after the last segment of the picture's name and holding the bytes the
// server sent. Files are never expired; one that cannot be read is deleted.
#include <QByteArray>
#include <QString>
#include <optional>

namespace jx::pictures {

class PictureCache {
public:
    // folderText: the cache folder as the template's script set it, ending
    // in "\" (the Windows separator, taken as "/" here, and a doubled
    // separator counts once). Empty: no cache.
    explicit PictureCache(const QString& folderText);

    bool enabled() const { return !FFolder.isEmpty(); }
    // The cache file of a picture: the folder followed directly by the name.
    QString filePath(const QString& fileName) const;

    // The cached bytes, or nothing when the file does not exist or cannot be
    // read; an unreadable file is deleted (a failed deletion is ignored).
    std::optional<QByteArray> load(const QString& fileName) const;

    // Creates the folder with every missing parent and writes the bytes,
    // replacing a file of that name. The file appears whole or not at all,
    // so another reader never takes a half-written picture for good.
    // Failures throw jx::Exception.
    void store(const QString& fileName, const QByteArray& bytes) const;

private:
    QString FFolder;
};

} // namespace jx::pictures
