#include "platform/instance/InstanceMutex.h"

#include "platform/log/Logger.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jx {

namespace {

QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Any name is usable: a slash would reach into other folders.
QString lockFileName(const QString& name) {
    QString file = name;
    file.replace(QLatin1Char('/'), QLatin1Char('_'));
    return file + QStringLiteral(".lock");
}

// The fallback folder lies in a folder everybody may write to: it must be a
// real folder of ours that nobody else can write to, or another user could
// hold our mutex or point it elsewhere.
QString privateFallbackFolder(QString* failure) {
    const QString folder = QDir::tempPath() + QStringLiteral("/jxprint-%1").arg(geteuid());
    const QByteArray path = QFile::encodeName(folder);
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        if (failure) *failure = QStringLiteral("%1: %2").arg(folder, systemError(errno));
        return {};
    }
    struct stat info {};
    if (lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid()
        || (info.st_mode & 077) != 0) {
        if (failure) *failure = QStringLiteral("%1 is not a private folder of this user").arg(folder);
        return {};
    }
    return folder;
}

} // namespace

QString InstanceMutex::runtimeFolder(QString* failure) {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) return runtime;  // relative ones are to be ignored
    return privateFallbackFolder(failure);
}

InstanceMutex::InstanceMutex(const QString& name) {
    const QString folder = runtimeFolder(&failure_);
    if (folder.isEmpty()) {
        reportUnprotected();
        return;
    }
    acquire(name, folder);
}

InstanceMutex::InstanceMutex(const QString& name, const QString& runtimeFolder) { acquire(name, runtimeFolder); }

void InstanceMutex::reportUnprotected() const {
    // Not another instance: something in the way (a planted link, a folder
    // of another user). The start goes on, but someone should know.
    log::PostLog(log::Level::Warning,
                 QStringLiteral("single-instance lock cannot be taken, running unguarded: ") + failure_);
}

InstanceMutex::~InstanceMutex() {
    if (fd_ >= 0) ::close(fd_);
}

void InstanceMutex::acquire(const QString& name, const QString& folder) {
    lockFile_ = folder + QLatin1Char('/') + lockFileName(name);
    // Close-on-exec: a program we start must not keep our mutex alive after us.
    fd_ = ::open(QFile::encodeName(lockFile_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        failure_ = QStringLiteral("%1: %2").arg(lockFile_, systemError(errno));
        state_ = State::Unprotected;
        reportUnprotected();
        return;
    }
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        state_ = State::Owned;
        return;
    }
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) {
        state_ = State::HeldElsewhere;
    } else {
        failure_ = QStringLiteral("%1: %2").arg(lockFile_, systemError(error));
        state_ = State::Unprotected;
        reportUnprotected();
    }
}

} // namespace jx
