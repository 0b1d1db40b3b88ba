#include "service/requests/ServiceLogFile.h"

#include "platform/log/Logger.h"

#include <QDir>
#include <mutex>

namespace jx::service {

QString ServiceLogPath() {
    return QDir::current().absoluteFilePath(kServiceLogFolder + QLatin1Char('/') + kServiceLogFileName);
}

bool AttachServiceLogFile() {
    // The log file is the one piece of process-wide state the windows share.
    static std::once_flag attached;
    bool now = false;
    std::call_once(attached, [&] {
        log::Logger::instance().addFileWriter({ServiceLogPath(), true, true, kServiceLogKeptFiles});
        now = true;
    });
    return now;
}

} // namespace jx::service
