#pragma once
// Where the running program lies: its own path as the system reports it
// (/proc/self/exe), its folder, its file name and the application title
// derived from that name.
#include <QString>

namespace jx::service {

QString RunningExecutablePath();
// The folder part of an executable path, without a trailing slash.
QString ExecutableFolder(const QString& executablePath);
QString ExecutableFileName(const QString& executablePath);

// The title an application gets when it never sets one: the file name up to
// its first dot, every character after the first in lower case
// ("JxPrint" and "JxPrint.exe" give "Jxprint").
QString DefaultApplicationTitle(const QString& executablePath);

} // namespace jx::service
