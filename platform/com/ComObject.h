#pragma once
// Base of an object that implements COM interfaces: an atomic reference
// count (the object deletes itself at the last Release) and QueryInterface
// through one table of the derived class.
#include "platform/com/ComPtr.h"

#include <atomic>

namespace jx::com {

template <class... Interfaces>
class ComObject : public Interfaces... {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = queryInterface(riid);
        if (!*ppv) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override {
        const ULONG left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }

    // A new object held by the returned pointer.
    template <class T, class... Args>
    static ComPtr<T> make(Args&&... args) {
        return ComPtr<T>(new T(std::forward<Args>(args)...));
    }

protected:
    virtual ~ComObject() = default;
    // The interface pointer for an IID (IID_IUnknown included), or null.
    virtual void* queryInterface(REFIID riid) = 0;

private:
    std::atomic<ULONG> refs_{0};
};

} // namespace jx::com
