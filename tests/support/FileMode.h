#pragma once
// The permission bits of a file or folder, as the tests of private log and
// registry files check them; 0 when it does not exist. Links are not followed.
#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace jx::test {

inline mode_t FileModeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

} // namespace jx::test
