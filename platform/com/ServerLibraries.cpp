#include "platform/com/ServerLibraries.h"

#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <map>
#include <mutex>

namespace jx::com {

namespace {

struct LoadedServer {
    void* handle = nullptr;
    DllGetClassObjectFn getClassObject = nullptr;
    DllCanUnloadNowFn canUnloadNow = nullptr;
};

struct Servers {
    std::mutex mutex;
    std::map<QString, LoadedServer> byPath;
};

Servers& servers() {
    static Servers s;
    return s;
}

} // namespace

HRESULT serverClassObject(const QString& file, REFCLSID rclsid, REFIID riid, void** ppv) {
    const QFileInfo info(file);
    if (!info.isFile()) return CO_E_DLLNOTFOUND;
    const QString path = info.canonicalFilePath();
    DllGetClassObjectFn entry = nullptr;
    {
        Servers& s = servers();
        std::lock_guard lock(s.mutex);
        auto it = s.byPath.find(path);
        if (it == s.byPath.end()) {
            void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) return CO_E_DLLNOTFOUND;
            LoadedServer server{handle, reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject")),
                                reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"))};
            if (!server.getClassObject) {
                dlclose(handle);
                return CO_E_ERRORINDLL;
            }
            it = s.byPath.emplace(path, server).first;
        }
        entry = it->second.getClassObject;
    }
    return entry(rclsid, riid, ppv);
}

void freeUnusedServers() {
    Servers& s = servers();
    std::lock_guard lock(s.mutex);
    for (auto it = s.byPath.begin(); it != s.byPath.end();) {
        if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
            dlclose(it->second.handle);
            it = s.byPath.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace jx::com
