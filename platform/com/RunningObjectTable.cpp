// The running object table of the process: objects registered as the
// running instance of their class.
#include "platform/com/ComPtr.h"
#include "platform/com/Runtime.h"

#include <map>
#include <mutex>

namespace jx::com {

namespace {

struct Entry {
    CLSID clsid;
    IUnknown* object;  // a weak entry holds no reference
    bool strong;
};

struct Table {
    std::mutex mutex;
    std::map<DWORD, Entry> entries;  // in order of registration
    DWORD nextCookie = 1;
};

Table& table() {
    static Table t;
    return t;
}

} // namespace

HRESULT RegisterActiveObject(IUnknown* punk, REFCLSID rclsid, DWORD dwFlags, DWORD* pdwRegister) {
    if (!punk || !pdwRegister) return E_INVALIDARG;
    *pdwRegister = 0;
    // The table holds the object's identity, as QueryInterface for IUnknown gives it.
    ComPtr<IUnknown> identity;
    if (FAILED(punk->QueryInterface(IID_IUnknown, identity.outVoid()))) return E_INVALIDARG;
    const bool strong = (dwFlags & ACTIVEOBJECT_WEAK) == 0;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    const DWORD cookie = t.nextCookie++;
    t.entries.emplace(cookie, Entry{rclsid, strong ? identity.detach() : identity.get(), strong});
    *pdwRegister = cookie;
    return S_OK;
}

HRESULT RevokeActiveObject(DWORD dwRegister, void*) {
    IUnknown* release = nullptr;
    {
        Table& t = table();
        std::lock_guard lock(t.mutex);
        auto it = t.entries.find(dwRegister);
        if (it == t.entries.end()) return E_INVALIDARG;
        if (it->second.strong) release = it->second.object;
        t.entries.erase(it);
    }
    // Outside the lock: the object's destructor may use the table.
    if (release) release->Release();
    return S_OK;
}

HRESULT GetActiveObject(REFCLSID rclsid, void*, IUnknown** ppunk) {
    if (!ppunk) return E_INVALIDARG;
    *ppunk = nullptr;
    Table& t = table();
    std::lock_guard lock(t.mutex);
    for (auto& [cookie, entry] : t.entries) {
        if (entry.clsid == rclsid) {
            entry.object->AddRef();
            *ppunk = entry.object;
            return S_OK;
        }
    }
    return MK_E_UNAVAILABLE;
}

} // namespace jx::com
