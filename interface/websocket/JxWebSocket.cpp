#include "interface/websocket/JxWebSocket.h"

#include "interface/scan/ScanDialog.h"
#include "interface/websocket/WebSocketLog.h"
#include "interface/websocket/WebSocketTexts.h"
#include "platform/log/Logger.h"

namespace jx::jxinterface {

namespace {
void logLine(const QString& text) { log::PostLog(log::Level::Warning, text); }
} // namespace

TJxWebSocket::~TJxWebSocket() {
    // The client goes first: its thread stops before the hand-off it posts to.
    WSClient.reset();
    FPageTexts.reset();
}

void TJxWebSocket::Initialize() {
    TJxAutoObject::Initialize();
    FPageTexts = std::make_unique<PageHandOff>([this](const TextRun& run) { return FireOnMessages(run); },
                                               [this](QStringView text) { FireOnMessage(text); });
    WSClient = std::make_unique<WebSocketClient>(WebSocketClient::Handlers{
        [this] { WSClientConnect(); },
        [this](const QString& text) { WSClientMessage(text); },
        [this] { WSClientDisconnect(); },
        [this](const QString& error) { WSClientError(error); },
        [this](const QString& message) { WSClientException(message); },
    });
    AttachWebSocketLog();
}

void TJxWebSocket::EventSinkChanged(IUnknown* EventSink) {
    FEvents.reset();
    FTextEvents.reset();
    if (!EventSink) return;
    EventSink->QueryInterface(IID_IDispatch, FEvents.outVoid());
    EventSink->QueryInterface(IID_ITextEventSink, FTextEvents.outVoid());
}

void TJxWebSocket::WSClientConnect() {
    logLine(ConnectLogLine());
    FPageTexts->post(ConnectedStatusText());
}

void TJxWebSocket::WSClientMessage(const QString& Text) {
    // Put together in the logger's queue: a flood of texts makes no line of its own each.
    log::Logger::instance().post(log::Level::Warning, kMessageLogPrefix, Text);
    // Every text waits its turn: none replaces another.
    FPageTexts->post(Text);
}

void TJxWebSocket::WSClientDisconnect() {
    FPageTexts->post(DisconnectedStatusText());
    logLine(DisconnectLogLine());
}

void TJxWebSocket::WSClientError(const QString& Error) {
    FPageTexts->post(ErrorStatusText(Error));
    logLine(ErrorLogLine(Error));
}

void TJxWebSocket::WSClientException(const QString& Message) {
    FPageTexts->post(ExceptionStatusText(Message));
    logLine(ExceptionLogLine(Message));
}

void TJxWebSocket::FireOnMessage(QStringView Msg) { Fire(DISPID_JxWebSocketEvent_OnMessage, Msg); }

bool TJxWebSocket::FireOnMessages(const TextRun& run) {
    if (!FEvents) return true;  // no sink: dropped
    if (!FTextEvents) return false;
    const ComPtr<ITextEventSink> sink = FTextEvents;  // a handler may disconnect the sink
    sink->InvokeTexts(DISPID_JxWebSocketEvent_OnMessage, run.count, run.chars, run.bounds);
    return true;
}

void TJxWebSocket::FireOnScan(const QString& filename) { Fire(DISPID_JxWebSocketEvent_OnScan, filename); }

void TJxWebSocket::Fire(DISPID event, QStringView text) {
    if (!FEvents) return;
    Variant arg;
    arg.get()->vt = VT_BSTR;
    arg.get()->bstrVal = SysAllocString(text);
    DISPPARAMS params{arg.get(), nullptr, 1, 0};
    ComPtr<IDispatch> sink = FEvents;  // a handler may disconnect the sink
    sink->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

HRESULT TJxWebSocket::Open(BSTR Host, INT Port, INT* Result) {
    return Guard([&] {
        const bool open = WSClient->open(toQString(Host), Port);
        if (Result) *Result = open ? 0 : -2;
        // A failure's text reaches the page before Open returns; the
        // connection's own text after it, from the page's event loop.
        if (!open) FPageTexts->deliver();
    });
}

HRESULT TJxWebSocket::Close(INT* Result) {
    return Guard([&] {
        const bool closed = WSClient->close();
        if (Result) *Result = closed ? 1 : 0;
        // The page hears of the closing (and of whatever came before it) now.
        if (closed) FPageTexts->deliver();
    });
}

HRESULT TJxWebSocket::Send(BSTR Msg, INT* Result) {
    return Guard([&] {
        if (!WSClient->active()) throw jx::Exception(QStringLiteral("没有连接到Socket服务器！"));
        const QString text = toQString(Msg);
        if (text.isEmpty()) throw jx::Exception(QStringLiteral("指令不能为空！"));
        const qint64 sent = WSClient->send(text);
        if (sent < 0) throw jx::Exception(QStringLiteral("没有连接到Socket服务器！"));
        if (Result) *Result = static_cast<INT>(sent);
    });
}

HRESULT TJxWebSocket::Scan() {
    return Guard([&] {
        if (const std::optional<QString> fileName = RunScanDialog()) FireOnScan(*fileName);
    });
}

} // namespace jx::jxinterface
