#include "interface/server/AutoObject.h"

namespace jx::jxinterface {

HRESULT TAutoObjectCore::Failed(HRESULT code, const QString& message) noexcept {
    try {
        ComPtr<ICreateErrorInfo> create;
        if (SUCCEEDED(CreateErrorInfo(create.out()))) {
            create->SetDescription(const_cast<LPOLESTR>(oleText(message)));
            const QString source = FFactory.ProgID();
            create->SetSource(const_cast<LPOLESTR>(oleText(source)));
            create->SetGUID(FFactory.DispIntfIID());
            ComPtr<IErrorInfo> info = create.query<IErrorInfo>(IID_IErrorInfo);
            SetErrorInfo(0, info.get());
        }
    } catch (...) {
        // The code still reaches the caller.
    }
    return code;
}

void TAutoObjectCore::EventConnect(IUnknown* sink, bool connecting) {
    if (connecting) {
        ComPtr<IDispatch> events;
        check(sink->QueryInterface(FFactory.EventIID(), events.outVoid()));
        EventSinkChanged(MakeEventSinkWrapper(events).get());
        FEventSink = std::move(events);
    } else {
        EventSinkChanged(nullptr);
        FEventSink.reset();
    }
}

void TAutoObjectCore::FireEvent(DISPID dispid, std::vector<Variant> args) {
    if (!FEventSink) return;
    // Arguments go in reverse order.
    std::vector<VARIANT> reversed;
    for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(*it->get());
    DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    ComPtr<IDispatch> sink = FEventSink;
    sink->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

} // namespace jx::jxinterface
