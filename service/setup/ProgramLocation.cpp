#include "service/setup/ProgramLocation.h"

#include <QFileInfo>

namespace jx::service {

QString RunningExecutablePath() { return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(); }

QString ExecutableFolder(const QString& executablePath) { return QFileInfo(executablePath).absolutePath(); }

QString ExecutableFileName(const QString& executablePath) { return QFileInfo(executablePath).fileName(); }

QString DefaultApplicationTitle(const QString& executablePath) {
    const QString stem = ExecutableFileName(executablePath).section(QLatin1Char('.'), 0, 0);
    return stem.left(1) + stem.mid(1).toLower();
}

} // namespace jx::service
