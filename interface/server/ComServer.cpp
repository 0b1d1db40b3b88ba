#include "interface/server/ComServer.h"

#include "platform/com/ComError.h"
#include "platform/com/TypeLib.h"

#include <QFileInfo>
#include <dlfcn.h>
#include <mutex>

namespace jx::jxinterface {

namespace {

std::mutex typeLibMutex;

} // namespace

QString TComServer::ServerFileName() {
    Dl_info info{};
    static const int anchor = 0;
    if (!dladdr(&anchor, &info) || !info.dli_fname) return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absoluteFilePath();
}

ITypeLib* TComServer::TypeLib() {
    if (FTypeLibLoaded.load(std::memory_order_acquire)) return FTypeLib.get();
    std::lock_guard lock(typeLibMutex);
    if (!FTypeLib) {
        const QString file = ServerFileName();
        const HRESULT hr = LoadTypeLib(oleText(file), FTypeLib.out());
        if (FAILED(hr)) throw ComError(hr, QStringLiteral("Error loading type library/DLL: ") + file);
        FTypeLibLoaded.store(true, std::memory_order_release);
    }
    return FTypeLib.get();
}

TComServer& ComServer() {
    // Lives as long as the library is loaded.
    static TComServer server;
    return server;
}

} // namespace jx::jxinterface
