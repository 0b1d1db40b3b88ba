#pragma once
// The entry points libjxinterface.so exports with C linkage (exports.map):
//   DllGetClassObject   the factory of a CLSID, or CLASS_E_CLASSNOTAVAILABLE
//   DllCanUnloadNow     S_OK when no object, server lock or factory reference is alive
//   DllRegisterServer   the type library and the three classes; S_OK or E_FAIL
//   DllUnregisterServer their removal; S_OK or E_FAIL
//   DllInstall          per user when the text is "user" (any letter case)
#include "platform/com/Unknown.h"

extern "C" {
jx::com::HRESULT DllGetClassObject(jx::com::REFCLSID rclsid, jx::com::REFIID riid, void** ppv);
jx::com::HRESULT DllCanUnloadNow();
jx::com::HRESULT DllRegisterServer();
jx::com::HRESULT DllUnregisterServer();
jx::com::HRESULT DllInstall(jx::com::BOOL bInstall, jx::com::LPCOLESTR pszCmdLine);
}
