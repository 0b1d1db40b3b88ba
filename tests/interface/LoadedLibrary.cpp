#include "tests/interface/LoadedLibrary.h"

#include <QFile>
#include <dlfcn.h>
#include <stdexcept>

namespace jx::test {

const LoadedInterfaceLibrary& interfaceLibrary() {
    static const LoadedInterfaceLibrary library = [] {
        LoadedInterfaceLibrary l;
        l.file = QString::fromUtf8(JX_INTERFACE_LIBRARY);
        void* handle = dlopen(QFile::encodeName(l.file).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) throw std::runtime_error(dlerror());
        l.DllGetClassObject = reinterpret_cast<com::DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject"));
        l.DllCanUnloadNow = reinterpret_cast<com::DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"));
        l.DllRegisterServer = reinterpret_cast<com::DllRegisterServerFn>(dlsym(handle, "DllRegisterServer"));
        l.DllUnregisterServer = reinterpret_cast<com::DllUnregisterServerFn>(dlsym(handle, "DllUnregisterServer"));
        l.DllInstall = reinterpret_cast<com::DllInstallFn>(dlsym(handle, "DllInstall"));
        return l;
    }();
    return library;
}

} // namespace jx::test
