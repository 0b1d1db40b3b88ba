#pragma once
// What a report's owner offers for pictures whose data field names a file on
// the web server: where to fetch them, where to keep copies, and the download
// itself. Report documents provide it; plain engine reports have none.
#include <QString>

class QIODevice;

class IPictureDownloader {
public:
    virtual ~IPictureDownloader() = default;

    // Base URL of picture downloads; the URL-encoded picture name follows it.
    virtual QString ImagePath() const = 0;
    // The local cache folder as the template's script set it (ending in "\"),
    // or empty: then nothing is read from or written to the disk.
    virtual QString SetImagePath() const = 0;
    // Downloads retX + content URL-encoded into m. Reports its own failures
    // (box and log) and answers false after one; true when the reply arrived.
    virtual bool SendStream(const QString& retX, const QString& content, QIODevice& m) = 0;
};
