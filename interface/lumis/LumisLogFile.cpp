#include "interface/lumis/LumisLogFile.h"

#include "platform/log/Logger.h"

#include <QDir>
#include <mutex>

namespace jx::jxinterface {

QString LumisLogPath() {
    return QDir::current().absoluteFilePath(kLumisLogFolder + QLatin1Char('/') + kLumisLogFileName);
}

bool AttachLumisLogFile() {
    // Lives as long as the library's logger: both go when it is unloaded.
    static std::once_flag attached;
    bool now = false;
    std::call_once(attached, [&] {
        log::Logger::instance().addFileWriter({LumisLogPath(), true, true, kLumisLogKeptFiles});
        now = true;
    });
    return now;
}

} // namespace jx::jxinterface
