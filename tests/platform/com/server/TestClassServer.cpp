// A minimal in-process server for the class lookup tests: one class whose
// objects answer only IUnknown, and the usual counts for DllCanUnloadNow.
#include "platform/com/ComObject.h"

#include <atomic>

using namespace jx::com;

namespace {

constexpr CLSID CLSID_Probe{0x6A1C2E3D, 0x4B5F, 0x4A60, {0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8}};

std::atomic<int> liveObjects{0};
std::atomic<int> factoryRefs{0};

class Probe final : public ComObject<IUnknown> {
public:
    Probe() { ++liveObjects; }
    ~Probe() override { --liveObjects; }

protected:
    void* queryInterface(REFIID riid) override { return riid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr; }
};

class ProbeFactory final : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid != IID_IUnknown && riid != IID_IClassFactory) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        *ppv = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++factoryRefs + 1; }
    ULONG Release() override { return --factoryRefs + 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        return ComObject<IUnknown>::make<Probe>()->QueryInterface(riid, ppv);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

ProbeFactory factory;

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID rclsid, REFIID riid, void** ppv) {
    *ppv = nullptr;
    if (rclsid != CLSID_Probe) return CLASS_E_CLASSNOTAVAILABLE;
    return factory.QueryInterface(riid, ppv);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
    return liveObjects == 0 && factoryRefs == 0 ? S_OK : S_FALSE;
}
