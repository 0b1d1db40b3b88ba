#include "service/requests/ServiceLogFile.h"

#include "platform/log/Logger.h"

#include <QDir>
#include <mutex>

namespace jx::service {

QString ServiceLogPath(const QString& programFolder) {
    return QDir(programFolder).filePath(kServiceLogFolder + QLatin1Char('/') + kServiceLogFileName);
}

bool AttachServiceLogFile(const QString& programFolder) {
    // The log file is the one piece of process-wide state the windows share.
    static std::once_flag attached;
    bool now = false;
    std::call_once(attached, [&] {
        QDir().mkpath(QDir(programFolder).filePath(kServiceLogFolder));
        log::Logger::instance().addFileWriter({ServiceLogPath(programFolder), true, true, kServiceLogKeptFiles});
        now = true;
    });
    return now;
}

} // namespace jx::service
