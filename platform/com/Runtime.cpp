#include "platform/com/Runtime.h"

#include "platform/com/Bstr.h"
#include "platform/com/ClassRegistration.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ServerLibraries.h"

#include <cstdlib>
#include <cstring>

namespace jx::com {

HRESULT CoInitialize(void*) { return S_OK; }
HRESULT CoInitializeEx(void*, DWORD) { return S_OK; }
void CoUninitialize() {}

void* CoTaskMemAlloc(std::size_t size) { return std::malloc(size ? size : 1); }
void CoTaskMemFree(void* p) { std::free(p); }

HRESULT CoGetClassObject(REFCLSID rclsid, DWORD dwClsContext, void*, REFIID riid, void** ppv) {
    if (!ppv) return E_INVALIDARG;
    *ppv = nullptr;
    if (!(dwClsContext & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
    const auto file = readClassesValue(QStringLiteral("CLSID\\") + guidToString(rclsid) + QStringLiteral("\\InprocServer32"));
    if (!file || file->isEmpty()) return REGDB_E_CLASSNOTREG;
    return serverClassObject(*file, rclsid, riid, ppv);
}

HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    ComPtr<IClassFactory> factory;
    if (HRESULT hr = CoGetClassObject(rclsid, dwClsContext, nullptr, IID_IClassFactory, factory.outVoid()); FAILED(hr))
        return hr;
    const HRESULT hr = factory->CreateInstance(pUnkOuter, riid, ppv);
    if (FAILED(hr)) *ppv = nullptr;
    return hr;
}

HRESULT CLSIDFromProgID(LPCOLESTR lpszProgID, CLSID* lpclsid) {
    if (!lpszProgID || !lpclsid) return E_INVALIDARG;
    *lpclsid = GUID_NULL;
    const QString progId = fromOleString(lpszProgID);
    // A name with a backslash would reach another key than the ProgID's.
    if (progId.isEmpty() || progId.contains(u'\\')) return CO_E_CLASSSTRING;
    const auto text = readClassesValue(progId + QStringLiteral("\\Clsid"));
    if (!text) return CO_E_CLASSSTRING;
    const auto guid = guidFromString(*text);
    if (!guid) return CO_E_CLASSSTRING;
    *lpclsid = *guid;
    return S_OK;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* lplpszProgID) {
    if (!lplpszProgID) return E_INVALIDARG;
    *lplpszProgID = nullptr;
    const auto progId = readClassesValue(QStringLiteral("CLSID\\") + guidToString(clsid) + QStringLiteral("\\ProgID"));
    if (!progId || progId->isEmpty()) return REGDB_E_CLASSNOTREG;
    const std::size_t bytes = (static_cast<std::size_t>(progId->size()) + 1) * sizeof(OLECHAR);
    auto* text = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
    if (!text) return E_OUTOFMEMORY;
    std::memcpy(text, progId->utf16(), bytes);
    *lplpszProgID = text;
    return S_OK;
}

void CoFreeUnusedLibraries() { freeUnusedServers(); }

} // namespace jx::com
