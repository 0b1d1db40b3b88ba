#pragma once
// The sink a script object connects to its object's event point: every
// event the object fires reaches the handler with its arguments in order.
// Given a handler for runs of texts, it also takes them (ITextEventSink).
// The sink never fails a call, so a failing handler does not reach the
// object.
#include "platform/com/ComObject.h"
#include "platform/com/Dispatch.h"
#include "platform/com/TextEvents.h"

#include <functional>
#include <memory>
#include <mutex>

namespace jx::activex {

class EventSink final : public com::ComObject<com::IDispatch, com::ITextEventSink> {
public:
    // The arguments as the object passed them (last first), valid for the
    // call only: a handler that keeps them copies them.
    using Handler = std::function<void(com::DISPID dispid, const com::DISPPARAMS& params)>;
    // The texts, valid for the call only; the handler takes the whole run
    // before any script handler runs (ITextEventSink).
    using TextsHandler = std::function<void(com::DISPID dispid, const com::TextRun& run)>;

    // Answers to the event interface `iid` besides IUnknown and IDispatch,
    // and to ITextEventSink when `texts` is given.
    static com::ComPtr<EventSink> create(const com::IID& iid, Handler handler, TextsHandler texts = {});
    // Events that arrive after this are dropped, from whatever thread.
    void disconnect();

    com::HRESULT GetTypeInfoCount(com::UINT* pctinfo) override;
    com::HRESULT GetTypeInfo(com::UINT iTInfo, com::LCID lcid, com::ITypeInfo** ppTInfo) override;
    com::HRESULT GetIDsOfNames(com::REFIID riid, com::LPOLESTR* rgszNames, com::UINT cNames, com::LCID lcid,
                               com::DISPID* rgDispId) override;
    com::HRESULT Invoke(com::DISPID dispIdMember, com::REFIID riid, com::LCID lcid, com::WORD wFlags,
                        com::DISPPARAMS* pDispParams, com::VARIANT* pVarResult, com::EXCEPINFO* pExcepInfo,
                        com::UINT* puArgErr) override;
    com::HRESULT InvokeTexts(com::DISPID dispid, com::UINT count, const com::OLECHAR* chars,
                             const com::UINT* bounds) override;

    EventSink(const com::IID& iid, Handler handler, TextsHandler texts)
        : iid_(iid), handlers_(std::make_shared<const Handlers>(Handlers{std::move(handler), std::move(texts)})) {}

private:
    struct Handlers {
        Handler events;
        TextsHandler texts;  // may be empty
    };

    void* queryInterface(com::REFIID riid) override;
    std::shared_ptr<const Handlers> handlers();

    com::IID iid_;
    std::mutex mutex_;  // objects may fire from threads of their own
    // Shared, not copied, for each event: a call holds them while it runs.
    std::shared_ptr<const Handlers> handlers_;
};

} // namespace jx::activex
