#include "platform/activex/EventSink.h"

namespace jx::activex {

using namespace jx::com;

ComPtr<EventSink> EventSink::create(const IID& iid, Handler handler, TextsHandler texts) {
    return make<EventSink>(iid, std::move(handler), std::move(texts));
}

void EventSink::disconnect() {
    std::lock_guard lock(mutex_);
    handlers_.reset();
}

std::shared_ptr<const EventSink::Handlers> EventSink::handlers() {
    std::lock_guard lock(mutex_);
    return handlers_;
}

void* EventSink::queryInterface(REFIID riid) {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == iid_) return static_cast<IDispatch*>(this);
    if (riid == IID_ITextEventSink) {
        // Fixed when the sink is made: what was offered stays offered.
        const std::shared_ptr<const Handlers> h = handlers();
        if (h && h->texts) return static_cast<ITextEventSink*>(this);
    }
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
    const std::shared_ptr<const Handlers> h = handlers();
    if (!h) return S_OK;
    const DISPPARAMS none{};
    // The handler may disconnect this sink; it stays alive for the call.
    const ComPtr<EventSink> self(this);
    try {
        h->events(dispIdMember, pDispParams ? *pDispParams : none);
    } catch (...) {
        // Nothing of the script's handling reaches the object.
    }
    return S_OK;
}

HRESULT EventSink::InvokeTexts(DISPID dispid, UINT count, const OLECHAR* chars, const UINT* bounds) {
    const std::shared_ptr<const Handlers> h = handlers();
    if (!h || !h->texts || count == 0) return S_OK;
    if (!bounds) return E_POINTER;  // chars may be null when every text is empty
    const ComPtr<EventSink> self(this);
    try {
        h->texts(dispid, TextRun{count, chars, bounds});
    } catch (...) {
        // Nothing of the script's handling reaches the object.
    }
    return S_OK;
}

} // namespace jx::activex
