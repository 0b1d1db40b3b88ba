#include "platform/files/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace jx::files {

namespace {
constexpr mode_t kNewFolderMode = S_IRWXU;
// Narrowing only takes the group's and others' rights away: what the owner
// may do stays (a hive made read-only on purpose stays read-only).
mode_t ownerPart(mode_t mode) { return mode & (S_ISUID | S_ISGID | S_ISVTX | S_IRWXU); }
} // namespace

bool EnsurePrivateFolder(const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    if (::mkdir(path.constData(), kNewFolderMode) != 0 && !QDir().mkpath(folder)) return false;
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & S_ISVTX) != 0) return true;
    const mode_t mode = info.st_mode & 07777;
    if (ownerPart(mode) != mode) ::chmod(path.constData(), ownerPart(mode));
    return true;
}

void RestrictToOwner(int fd) {
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) return;
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) return;
    const mode_t mode = info.st_mode & 07777;
    if (ownerPart(mode) != mode) ::fchmod(fd, ownerPart(mode));
}

} // namespace jx::files
