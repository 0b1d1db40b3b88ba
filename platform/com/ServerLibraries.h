#pragma once
// In-process servers loaded into this process: each file is loaded once
// (dlopen) and stays until CoFreeUnusedLibraries finds that its
// DllCanUnloadNow allows unloading.
#include "platform/com/Unknown.h"

#include <QString>

namespace jx::com {

// The server's DllGetClassObject, loading the file when needed.
HRESULT serverClassObject(const QString& file, REFCLSID rclsid, REFIID riid, void** ppv);
void freeUnusedServers();

} // namespace jx::com
