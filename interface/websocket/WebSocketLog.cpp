#include "interface/websocket/WebSocketLog.h"

#include "platform/log/Logger.h"

#include <QDir>
#include <mutex>

namespace jx::jxinterface {

namespace {
constexpr int kKeptDailyFiles = 3;
std::mutex attachMutex;
bool attached = false;
} // namespace

QString WebSocketLogPath() { return QDir::current().absoluteFilePath(QStringLiteral("jxlog/jxWebSocket.log")); }

void AttachWebSocketLog() {
    std::lock_guard lock(attachMutex);
    if (attached) return;
    log::Logger::instance().addFileWriter({WebSocketLogPath(), true, true, kKeptDailyFiles});
    attached = true;
}

} // namespace jx::jxinterface
