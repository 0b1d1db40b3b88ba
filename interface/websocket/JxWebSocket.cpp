#include "interface/websocket/JxWebSocket.h"

namespace jx::jxinterface {

void TJxWebSocket::Initialize() { TJxAutoObject::Initialize(); }

void TJxWebSocket::EventSinkChanged(IUnknown* EventSink) {
    FEvents.reset();
    if (EventSink) EventSink->QueryInterface(IID_IDispatch, FEvents.outVoid());
}

HRESULT TJxWebSocket::Open(BSTR, INT, INT* Result) {
    if (Result) *Result = 0;
    return E_NOTIMPL;
}

HRESULT TJxWebSocket::Close(INT* Result) {
    if (Result) *Result = 0;
    return E_NOTIMPL;
}

HRESULT TJxWebSocket::Send(BSTR, INT* Result) {
    if (Result) *Result = 0;
    return E_NOTIMPL;
}

HRESULT TJxWebSocket::Scan() { return E_NOTIMPL; }

} // namespace jx::jxinterface
