#pragma once
// The library's COM server object: its type library (loaded from the
// library file when first needed), the object and factory counts that
// DllCanUnloadNow reads, and whether registration runs per user.
#include "platform/com/ComPtr.h"
#include "platform/com/Dispatch.h"

#include <QString>
#include <atomic>

namespace jx::jxinterface {

using namespace jx::com;

class TComServer {
public:
    TComServer() = default;
    TComServer(const TComServer&) = delete;
    TComServer& operator=(const TComServer&) = delete;

    // The type library of this library file; throws ComError when it cannot
    // be loaded.
    ITypeLib* TypeLib();
    // The full path of the library file and its folder.
    static QString ServerFileName();

    ULONG ObjectCount() const { return FObjectCount.load(); }
    ULONG FactoryCount() const { return FFactoryCount.load(); }
    void CountObject(bool created) { created ? ++FObjectCount : --FObjectCount; }
    void CountFactory(bool added) { added ? ++FFactoryCount : --FFactoryCount; }

    // Registration per user for the length of a DllInstall call.
    bool PerUserRegistration() const { return FPerUser; }
    void SetPerUserRegistration(bool perUser) { FPerUser = perUser; }

    HRESULT CanUnloadNow() const { return FObjectCount == 0 && FFactoryCount == 0 ? S_OK : S_FALSE; }

private:
    std::atomic<ULONG> FObjectCount{0};
    std::atomic<ULONG> FFactoryCount{0};
    std::atomic<bool> FPerUser{false};
    ComPtr<ITypeLib> FTypeLib;
    std::atomic<bool> FTypeLibLoaded{false};
};

// The server object of this library: made when the library is loaded.
TComServer& ComServer();

} // namespace jx::jxinterface
