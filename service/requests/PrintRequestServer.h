#pragma once
// The print request server of a service window: the local WebSocket server on
// 127.0.0.1 (the configured port and the Flash policy port), the handler of
// its text messages, the three report actions, and the two components the
// actions need for the window's whole life: the template report `frxReport1`
// (source of the preview options and script language) and the designer
// component `frxDesigner1`.
//
// Usage, in a window's constructor (after AttachServiceLogFile):
//
//   requests_ = new PrintRequestServer(RequestStyle::BrowserShell, this);
//   requests_->attachTrayIcon(TrayIcon1);            // start/stop balloons
//   requests_->Start(NerovaIni(folder).webSocketPort());  // throws jx::Exception
//   ...
//   ~Window(): requests_->Stop();                    // reports the shut-down
//
// The window passed as parent is the owner of every report document a
// request creates. Text messages are handled one at a time (the server holds
// back the others while a handler, a preview, a designer or a box is open).
//
// The two windows differ only in the style:
// - BrowserShell: start-up, shut-down and exception events are logged (and
//   balloons shown on the attached tray icon); a request is logged as
//   "收到请求rptid:…；command:…"; the only reply is "收到心跳".
// - TrayService: new connections are logged as "connect"; every non-empty
//   frame is first shown in a plain box; "abcdefg" is answered "你成功了";
//   requests are counted ("收到请求" + count); served requests are answered
//   "收到" and failed ones "你错了"; no start-up/shut-down/exception lines.
//
// Request texts are masked (MaskRequestText) wherever they are logged or shown;
// a log line holds at most log::kMaxLogTextChars characters of one.
// The Flash policy port is 843 unless JX_FLASH_POLICY_PORT names another
// (tests set 0, so that servers side by side never collide on it).
#include "platform/websocket/WebSocketServer.h"
#include "service/requests/RequestMasking.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class QSystemTrayIcon;
class TfrxDesigner;
class TfrxReport;

namespace jx::service {

enum class RequestStyle { BrowserShell, TrayService };

class PrintRequestServer : public QObject {
    Q_OBJECT
public:
    // `window` owns this component and the report documents of its requests.
    PrintRequestServer(RequestStyle style, QObject* window);
    // Stops the server without reporting events.
    ~PrintRequestServer() override;

    RequestStyle style() const { return style_; }

    // Listens on 127.0.0.1 at the port the text names (1 to 65535) and at the
    // Flash policy port (FlashPolicyPort()). A text that is no such port, or a
    // binding that cannot be listened on, throws jx::Exception with the reason
    // and leaves the server stopped. Starting a running server restarts it.
    void Start(const QString& portText);
    // Closes every connection and both bindings; reports the shut-down.
    void Stop();
    bool isActive() const;
    // The ports listened on: the configured port first, then the Flash one.
    QList<quint16> listeningPorts() const;

    // Balloons "前置服务启动完成" / "前置服务已停止" on start-up and shut-down
    // (BrowserShell style); the icon is made visible for them. May be null.
    void attachTrayIcon(QSystemTrayIcon* icon);

    // The template report whose preview options and script language preview
    // and design requests copy, and the window's designer component.
    TfrxReport& frxReport1() { return *frxReport1_; }
    TfrxDesigner& frxDesigner1() { return *frxDesigner1_; }

    // The server itself (settings, events for tests and benchmarks).
    websocket::WebSocketServer& sgcWebSocketServer1() { return *server_; }

    // Requests counted by the TrayService style ("收到请求" + count).
    int iiii() const { return iiii_; }

    // The message handler: one text frame of `connection`. Never throws.
    void sgcWebSocketServer1Message(websocket::Connection& connection, const QString& text);

    // The report actions, each on the full request text. Each reports its
    // own failure (log line and box) and returns normally.
    void RunPreview(const QString& requestText);
    void RunPrint(const QString& requestText);
    void RunDesign(const QString& requestText);

signals:
    // After each successful start and each stop (both styles).
    void serverStarted();
    void serverStopped();

private:
    void handleBrowserShellMessage(websocket::Connection& connection, const QString& text);
    void handleTrayServiceMessage(websocket::Connection& connection, const QString& text);
    // Parses, reads rptid and command, dispatches; throws on a bad request.
    // `logRequest` adds the "收到请求rptid:" line after the two are read.
    void serveRequest(websocket::Connection& connection, const QString& text, bool logRequest);
    void reportStartup();
    void reportShutdown();
    void showBalloon(const QString& text);
    QObject* owner() const;

    const RequestStyle style_;
    std::unique_ptr<TfrxDesigner> frxDesigner1_;
    std::unique_ptr<TfrxReport> frxReport1_;
    RequestLogMasker logMasker_;  // declared before server_, whose protocol log uses it
    std::unique_ptr<websocket::WebSocketServer> server_;
    QPointer<QSystemTrayIcon> trayIcon_;
    int iiii_ = 0;
};

} // namespace jx::service
