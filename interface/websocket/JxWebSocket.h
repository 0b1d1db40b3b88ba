#pragma once
// The WebSocket client object (TJxWebSocket): a page's WebSocket connection
// to a server of its choice, whose texts and state changes reach the page as
// OnMessage on the page's thread, and the scan dialog, whose saved file
// reaches it as OnScan.
//
// The int results: Open answers 0 when the connection is open afterwards and
// -2 when it failed (the action of the text fired); Close answers 1 when it
// closed a connection and 0 when there was none; Send answers the number of
// UTF-8 bytes sent.
#include "interface/JxInterFace_TLB.h"
#include "interface/server/AutoObject.h"
#include "interface/websocket/PageHandOff.h"
#include "interface/websocket/WebSocketClient.h"

#include <memory>

namespace jx::jxinterface {

class TJxWebSocket final : public TJxAutoObject<IJxWebSocket> {
public:
    explicit TJxWebSocket(TAutoObjectFactory& factory) : TJxAutoObject(factory) {}
    ~TJxWebSocket() override;

    HRESULT Open(BSTR Host, INT Port, INT* Result) override;
    HRESULT Close(INT* Result) override;
    HRESULT Send(BSTR Msg, INT* Result) override;
    HRESULT Scan() override;

    void Initialize() override;
    void EventSinkChanged(IUnknown* EventSink) override;

private:
    // The client's handlers, on the client's thread (a failed connection's
    // inside Open): each logs its line and hands its text to the page.
    void WSClientConnect();
    void WSClientMessage(const QString& Text);
    void WSClientDisconnect();
    void WSClientError(const QString& Error);
    void WSClientException(const QString& Message);

    void FireOnMessage(QStringView Msg);
    // The texts of a run, in one call where the page's sink takes runs;
    // false (nothing fired) where it does not.
    bool FireOnMessages(const TextRun& run);
    void FireOnScan(const QString& filename);
    void Fire(DISPID event, QStringView text);

    ComPtr<IDispatch> FEvents;  // the page's sink as JxWebSocketEvent, or none
    ComPtr<ITextEventSink> FTextEvents;  // the same sink when it takes runs of texts
    // Declared before the client: the client's last handlers still post.
    std::unique_ptr<PageHandOff> FPageTexts;
    std::unique_ptr<WebSocketClient> WSClient;
};

} // namespace jx::jxinterface
