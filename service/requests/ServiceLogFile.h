#pragma once
// The service's own log file, .\jxlog\JxPriny.log of the folder the program
// was started from. Both windows add it when they are created; the tray
// window may open the browser shell window, so the second call finds the
// writer there and leaves it: one writer per process, never two on one file.
#include <QString>

namespace jx::service {

inline const QString kServiceLogFolder = QStringLiteral("jxlog");
inline const QString kServiceLogFileName = QStringLiteral("JxPriny.log");
constexpr int kServiceLogKeptFiles = 30;

// <current folder>/jxlog/JxPriny.log, as an absolute path.
QString ServiceLogPath();

// Adds the writer (appending, one file a day, 30 older files kept; folder
// and files for the user alone) to the process logger unless this process
// has added it already. True when it was added by this call.
bool AttachServiceLogFile();

} // namespace jx::service
