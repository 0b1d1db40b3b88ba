#pragma once
// libjxinterface.so as a host loads it: by its file, entry points by name.
#include "platform/com/Com.h"

#include <QString>

namespace jx::test {

struct LoadedInterfaceLibrary {
    QString file;
    com::DllGetClassObjectFn DllGetClassObject = nullptr;
    com::DllCanUnloadNowFn DllCanUnloadNow = nullptr;
    com::DllRegisterServerFn DllRegisterServer = nullptr;
    com::DllUnregisterServerFn DllUnregisterServer = nullptr;
    com::DllInstallFn DllInstall = nullptr;
};

// Loaded once per process and kept.
const LoadedInterfaceLibrary& interfaceLibrary();

} // namespace jx::test
