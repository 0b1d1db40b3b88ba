#include "platform/activex/EventSink.h"

namespace jx::activex {

using namespace jx::com;

ComPtr<EventSink> EventSink::create(const IID& iid, Handler handler) {
    return make<EventSink>(iid, std::move(handler));
}

void EventSink::disconnect() {
    std::lock_guard lock(mutex_);
    handler_.reset();
}

void* EventSink::queryInterface(REFIID riid) {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == iid_) return static_cast<IDispatch*>(this);
    return nullptr;
}

HRESULT EventSink::GetTypeInfoCount(UINT* pctinfo) {
    if (!pctinfo) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
    if (ppTInfo) *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT EventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID* rgDispId) {
    if (rgDispId) *rgDispId = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT EventSink::Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* pDispParams, VARIANT* pVarResult,
                          EXCEPINFO*, UINT*) {
    if (pVarResult) VariantInit(pVarResult);
    std::shared_ptr<const Handler> handler;
    {
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    if (!handler) return S_OK;
    const DISPPARAMS none{};
    // The handler may disconnect this sink; it stays alive for the call.
    const ComPtr<EventSink> self(this);
    try {
        (*handler)(dispIdMember, pDispParams ? *pDispParams : none);
    } catch (...) {
        // Nothing of the script's handling reaches the object.
    }
    return S_OK;
}

} // namespace jx::activex
