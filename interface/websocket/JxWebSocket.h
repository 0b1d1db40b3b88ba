#pragma once
// The WebSocket client object (TJxWebSocket): the common behaviour with its
// event point for JxWebSocketEvent. Its members answer E_NOTIMPL for now.
#include "interface/JxInterFace_TLB.h"
#include "interface/server/AutoObject.h"

namespace jx::jxinterface {

class TJxWebSocket final : public TJxAutoObject<IJxWebSocket> {
public:
    explicit TJxWebSocket(TAutoObjectFactory& factory) : TJxAutoObject(factory) {}

    HRESULT Open(BSTR Host, INT Port, INT* Result) override;
    HRESULT Close(INT* Result) override;
    HRESULT Send(BSTR Msg, INT* Result) override;
    HRESULT Scan() override;

    void Initialize() override;
    void EventSinkChanged(IUnknown* EventSink) override;

private:
    ComPtr<IDispatch> FEvents;  // the page's sink as JxWebSocketEvent, or none
};

} // namespace jx::jxinterface
