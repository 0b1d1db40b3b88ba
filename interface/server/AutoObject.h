#pragma once
// The automation object base (TAutoObject) and the behaviour the library's
// three classes share on top of it (TJxAutoObject): IDispatch served from
// the type information of the default interface, ISupportErrorInfo,
// IObjectSafety, IObjectWithSite, IConnectionPointContainer with at most one
// event point, member guards, and the object count.
#include "interface/server/AutoObjectFactory.h"
#include "interface/server/ConnectionPoints.h"
#include "interface/server/EventSink.h"
#include "platform/com/ComError.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/ObjectSafety.h"
#include "platform/core/Exception.h"

#include <atomic>
#include <memory>
#include <vector>

namespace jx::jxinterface {

// What every object of the library is, whatever its default interface.
class TAutoObjectCore {
public:
    explicit TAutoObjectCore(TAutoObjectFactory& factory) : FFactory(factory) { factory.Server().CountObject(true); }
    virtual ~TAutoObjectCore() { FFactory.Server().CountObject(false); }
    TAutoObjectCore(const TAutoObjectCore&) = delete;
    TAutoObjectCore& operator=(const TAutoObjectCore&) = delete;

    TAutoObjectFactory& Factory() const { return FFactory; }

    // Runs once, right after the object is made; throws to fail the creation.
    virtual void Initialize() {}
    // The page's event sink (a wrapper that never fails) or null.
    virtual void EventSinkChanged(IUnknown* /*EventSink*/) {}

protected:
    // Runs a member of the default interface: an exception becomes its
    // HRESULT (a COM error's negative code, else E_UNEXPECTED) and the
    // thread's error information (message, ProgID, default IID).
    template <class Body>
    HRESULT Guard(Body&& body) noexcept {
        try {
            body();
            return S_OK;
        } catch (const ComError& e) {
            return Failed(e.code() < 0 ? e.code() : E_UNEXPECTED, e.message());
        } catch (const std::exception& e) {
            return Failed(E_UNEXPECTED, messageOf(e));
        } catch (...) {
            return Failed(E_UNEXPECTED, systemErrorText(E_UNEXPECTED));
        }
    }

    // Fires an event on the connected sink (dropped without one).
    void FireEvent(DISPID dispid, std::vector<Variant> args);
    IDispatch* EventSink() const { return FEventSink.get(); }
    // The base's connect callback of the event point.
    void EventConnect(IUnknown* sink, bool connecting);

private:
    HRESULT Failed(HRESULT code, const QString& message) noexcept;

    TAutoObjectFactory& FFactory;
    ComPtr<IDispatch> FEventSink;  // the sink as the event dispinterface
};

// IDispatch and ISupportErrorInfo over the default interface I.
template <class I>
class TAutoObject : public I, public ISupportErrorInfo, public TAutoObjectCore {
public:
    explicit TAutoObject(TAutoObjectFactory& factory) : TAutoObjectCore(factory) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = Interface(riid);
        if (!*ppv) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return FRefCount.fetch_add(1, std::memory_order_relaxed) + 1; }
    ULONG Release() override {
        const ULONG left = FRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0) delete this;
        return left;
    }

    HRESULT GetTypeInfoCount(UINT* pctinfo) override {
        if (!pctinfo) return E_POINTER;
        *pctinfo = 1;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT iTInfo, LCID, ITypeInfo** ppTInfo) override {
        if (!ppTInfo) return E_POINTER;
        *ppTInfo = nullptr;
        if (iTInfo != 0) return DISP_E_BADINDEX;
        *ppTInfo = ComPtr<ITypeInfo>(Factory().DispTypeInfo()).detach();
        return S_OK;
    }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) override {
        return DispGetIDsOfNames(Factory().DispTypeInfo(), rgszNames, cNames, rgDispId);
    }
    HRESULT Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                   EXCEPINFO* pExcepInfo, UINT* puArgErr) override {
        // Property puts go on with both put flags.
        if (wFlags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF))
            wFlags = DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF;
        return DispInvoke(static_cast<I*>(this), Factory().DispTypeInfo(), dispIdMember, wFlags, pDispParams,
                          pVarResult, pExcepInfo, puArgErr);
    }

    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override { return Interface(riid) ? S_OK : S_FALSE; }

    // The object's pointer for an interface it implements, or null.
    virtual void* Interface(REFIID riid) {
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == Factory().DispIntfIID())
            return static_cast<I*>(this);
        if (riid == IID_ISupportErrorInfo) return static_cast<ISupportErrorInfo*>(this);
        return nullptr;
    }

    IUnknown* Identity() { return static_cast<I*>(this); }

private:
    std::atomic<ULONG> FRefCount{0};
};

// What the library's three classes have in common on top of TAutoObject.
template <class I>
class TJxAutoObject : public TAutoObject<I>,
                      public IObjectSafety,
                      public IObjectWithSite,
                      public IConnectionPointContainer {
public:
    explicit TJxAutoObject(TAutoObjectFactory& factory) : TAutoObject<I>(factory) {}

    HRESULT QueryInterface(REFIID riid, void** ppv) override { return TAutoObject<I>::QueryInterface(riid, ppv); }
    ULONG AddRef() override { return TAutoObject<I>::AddRef(); }
    ULONG Release() override { return TAutoObject<I>::Release(); }

    void* Interface(REFIID riid) override {
        if (riid == IID_IObjectSafety) return static_cast<IObjectSafety*>(this);
        if (riid == IID_IObjectWithSite) return static_cast<IObjectWithSite*>(this);
        if (riid == IID_IConnectionPointContainer) return static_cast<IConnectionPointContainer*>(this);
        return TAutoObject<I>::Interface(riid);
    }

    // The common set-up: the container, and the one point of the event
    // interface when the class has one.
    void Initialize() override {
        TAutoObject<I>::Initialize();
        FConnectionPoints = std::make_unique<TConnectionPoints>(this->Identity());
        const IID eventIID = this->Factory().EventIID();
        if (eventIID != GUID_NULL)
            FConnectionPoint = &FConnectionPoints->CreateConnectionPoint(
                eventIID, TConnectionKind::ckSingle, [this](IUnknown* sink, bool connecting) { this->EventConnect(sink, connecting); });
    }

    // IObjectSafety: safe for untrusted callers and data.
    HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* pdwSupportedOptions, DWORD* pdwEnabledOptions) override {
        if (!pdwSupportedOptions || !pdwEnabledOptions) return E_POINTER;
        if (riid == IID_IDispatch || riid == this->Factory().DispIntfIID()) {
            *pdwSupportedOptions = kSafetyOptions;
            *pdwEnabledOptions = FEnabledOptions;
            return S_OK;
        }
        *pdwSupportedOptions = 0;
        *pdwEnabledOptions = 0;
        return E_NOINTERFACE;
    }
    HRESULT SetInterfaceSafetyOptions(REFIID riid, DWORD dwOptionSetMask, DWORD dwEnabledOptions) override {
        if (riid != IID_IDispatch && riid != this->Factory().DispIntfIID()) return E_NOINTERFACE;
        if (dwOptionSetMask & ~kSafetyOptions) return E_FAIL;
        FEnabledOptions = (FEnabledOptions & ~dwOptionSetMask) | (dwEnabledOptions & dwOptionSetMask);
        return S_OK;
    }

    // IObjectWithSite: the site is not kept.
    HRESULT SetSite(IUnknown*) override { return S_OK; }
    HRESULT GetSite(REFIID, void** ppvSite) override {
        if (ppvSite) *ppvSite = nullptr;
        return E_FAIL;
    }

    HRESULT EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override {
        return FConnectionPoints->EnumConnectionPoints(ppEnum);
    }
    HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override {
        return FConnectionPoints->FindConnectionPoint(riid, ppCP);
    }

protected:
    static constexpr DWORD kSafetyOptions = INTERFACESAFE_FOR_UNTRUSTED_CALLER | INTERFACESAFE_FOR_UNTRUSTED_DATA;

    std::unique_ptr<TConnectionPoints> FConnectionPoints;
    TConnectionPoint* FConnectionPoint = nullptr;  // belongs to FConnectionPoints

private:
    DWORD FEnabledOptions = 0;
};

// Makes an object of class T for a factory: constructs it, then Initialize.
template <class T>
ComPtr<IUnknown> CreateAutoObject(TAutoObjectFactory& factory) {
    ComPtr<T> object(new T(factory));
    object->Initialize();
    return ComPtr<IUnknown>(object->Identity());
}

} // namespace jx::jxinterface
