#pragma once
// Finding and making classes: registrations in the registry stand-in
// (HKEY_CURRENT_USER\Software\Classes before HKEY_CLASSES_ROOT), in-process
// servers loaded with dlopen once per process, and the process's running
// object table. There are no out-of-process servers: a class registered
// only as a local server answers REGDB_E_CLASSNOTREG.
#include "platform/com/Unknown.h"

namespace jx::com {

// Nothing to set up per thread; kept so callers read as on Windows.
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
constexpr DWORD COINIT_MULTITHREADED = 0x0;
HRESULT CoInitialize(void* reserved);
HRESULT CoInitializeEx(void* reserved, DWORD coInit);
void CoUninitialize();

void* CoTaskMemAlloc(std::size_t size);
void CoTaskMemFree(void* p);

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void* pServerInfo, REFIID riid,
                         void** ppv);
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid,
                         void** ppv);
// The ProgID's Clsid value (letter case of the ProgID does not matter).
HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid);
// Text allocated with CoTaskMemAlloc.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID);
// Unloads the loaded servers whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

// Running object table of the process. A strong registration holds a
// reference; a weak one does not.
HRESULT RegisterActiveObject(IUnknown* punk, REFCLSID rclsid, DWORD dwFlags, DWORD* pdwRegister);
HRESULT RevokeActiveObject(DWORD dwRegister, void* pvReserved);
HRESULT GetActiveObject(REFCLSID rclsid, void* pvReserved, IUnknown** ppunk);

} // namespace jx::com
