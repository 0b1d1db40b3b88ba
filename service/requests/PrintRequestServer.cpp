#include "service/requests/PrintRequestServer.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "platform/log/LogText.h"
#include "platform/log/Logger.h"
#include "report/engine/TfrxDesigner.h"
#include "report/engine/TfrxReport.h"
#include "service/requests/ReportActions.h"
#include "service/requests/RequestMasking.h"
#include "service/requests/RequestParams.h"
#include "service/requests/RequestTexts.h"
#include "service/requests/ServicePort.h"
#include "service/requests/TemplateReport.h"

#include <QCoreApplication>
#include <QSystemTrayIcon>

namespace jx::service {

using log::Level;
using log::PostLog;

namespace {

QString failureText(const std::exception& e) { return messageOf(e); }

void showNotice(const QString& text) {
    desktop::showMessageBox(text, kNoticeCaption, desktop::Icon::Information, desktop::Buttons::Ok);
}

} // namespace

PrintRequestServer::PrintRequestServer(RequestStyle style, QObject* window)
    : QObject(window),
      style_(style),
      frxDesigner1_(std::make_unique<TfrxDesigner>()),
      frxReport1_(std::make_unique<TfrxReport>(nullptr)),
      server_(std::make_unique<websocket::WebSocketServer>()) {
    ConfigureTemplateReport(*frxReport1_);
    // Masked once for the protocol log and the handler's own log line.
    server_->setLogTextFilter([this](const QString& text) { return logMasker_(text); });

    server_->OnMessage = [this](websocket::Connection& connection, const QString& text) {
        sgcWebSocketServer1Message(connection, text);
    };
    server_->OnStartup = [this] {
        if (style_ == RequestStyle::BrowserShell) reportStartup();
        emit serverStarted();
    };
    server_->OnShutdown = [this] {
        if (style_ == RequestStyle::BrowserShell) reportShutdown();
        emit serverStopped();
    };
    if (style_ == RequestStyle::BrowserShell) {
        server_->OnException = [](websocket::Connection*, const QString& error) {
            PostLog(Level::Error, kExceptionLinePrefix + error);
        };
    } else {
        server_->OnConnect = [](websocket::Connection&) { PostLog(Level::Hint, kConnectLine); };
    }
}

PrintRequestServer::~PrintRequestServer() = default;

void PrintRequestServer::Start(const QString& portText) {
    const quint16 port = PortFromText(portText);
    server_->setBindings({websocket::Binding{port, false}, websocket::Binding{FlashPolicyPort(), true}});
    server_->start();
}

void PrintRequestServer::attachTrayIcon(QSystemTrayIcon* icon) { trayIcon_ = icon; }

void PrintRequestServer::Stop() { server_->stop(); }

bool PrintRequestServer::isActive() const { return server_->isActive(); }

QList<quint16> PrintRequestServer::listeningPorts() const { return server_->listeningPorts(); }

QObject* PrintRequestServer::owner() const { return parent() ? parent() : const_cast<PrintRequestServer*>(this); }

void PrintRequestServer::sgcWebSocketServer1Message(websocket::Connection& connection, const QString& text) {
    if (style_ == RequestStyle::BrowserShell)
        handleBrowserShellMessage(connection, text);
    else
        handleTrayServiceMessage(connection, text);
}

void PrintRequestServer::handleBrowserShellMessage(websocket::Connection& connection, const QString& text) {
    const QString logged = logMasker_(text);
    PostLog(Level::Message, logged);
    if (text.isEmpty()) return;
    if (EqualsFoldedAscii(text, kHeartbeatWord)) {
        PostLog(Level::Hint, kHeartbeatLogLine);
        return;
    }
    QString message;
    try {
        serveRequest(connection, text, true);
        return;
    } catch (const std::exception& e) {
        message = failureText(e);
    } catch (...) {
        message = QStringLiteral("未知错误");
    }
    PostLog(Level::Error, message);
    PostLog(Level::Hint, logged);
    showNotice(kRequestFailedPrefix + message);
}

void PrintRequestServer::handleTrayServiceMessage(websocket::Connection& connection, const QString& text) {
    const QString shown = MaskRequestText(text);
    const QString logged = log::CapLogText(shown);
    PostLog(Level::Message, logged);
    if (text.isEmpty()) return;
    QString message;
    try {
        desktop::showMessageBox(shown, QCoreApplication::applicationName(), desktop::Icon::None,
                                desktop::Buttons::Ok);
        if (EqualsFoldedAscii(text, kProbeWord)) {
            connection.WriteData(kProbeReply);
            return;
        }
        if (EqualsFoldedAscii(text, kHeartbeatWord)) {
            PostLog(Level::Hint, kHeartbeatLogLine);
            return;
        }
        ++iiii_;
        PostLog(Level::Alert, kCountedRequestPrefix + QString::number(iiii_));
        serveRequest(connection, text, false);
        connection.WriteData(kReceivedReply);
        return;
    } catch (const std::exception& e) {
        message = failureText(e);
    } catch (...) {
        message = QStringLiteral("未知错误");
    }
    PostLog(Level::Error, message);
    PostLog(Level::Hint, logged);
    connection.WriteData(kFailedReply);
    showNotice(kRequestFailedPrefix + message);
}

void PrintRequestServer::serveRequest(websocket::Connection& connection, const QString& text, bool logRequest) {
    QString rptid;
    QString command;
    {
        const RequestJson json = ParsePrintRequest(text);
        rptid = ReadRequiredParam(json, QStringLiteral("rptid"));
        command = ReadRequiredParam(json, QStringLiteral("command"));
    }
    if (logRequest) PostLog(Level::Alert, kRequestLinePrefix + rptid + kRequestLineCommand + command);

    if (EqualsFoldedAscii(command, kPreviewCommand)) {
        RunPreview(text);
    } else if (EqualsFoldedAscii(command, kPrintCommand)) {
        RunPrint(text);
    } else if (EqualsFoldedAscii(command, kDesignCommand)) {
        RunDesign(text);
    } else if (EqualsFoldedAscii(command, kHeartbeatWord)) {
        connection.WriteData(kHeartbeatReply);
        PostLog(Level::Hint, kHeartbeatAnsweredLine);
    } else {
        throw Exception(kInvalidCommandMessage);
    }
}

void PrintRequestServer::RunPreview(const QString& requestText) {
    RunReportAction(ReportAction::Preview, owner(), *frxReport1_, requestText);
}

void PrintRequestServer::RunPrint(const QString& requestText) {
    RunReportAction(ReportAction::Print, owner(), *frxReport1_, requestText);
}

void PrintRequestServer::RunDesign(const QString& requestText) {
    RunReportAction(ReportAction::Design, owner(), *frxReport1_, requestText);
}

void PrintRequestServer::reportStartup() {
    PostLog(Level::Error, kStartupLine);
    showBalloon(kStartedBalloon);
}

void PrintRequestServer::reportShutdown() {
    PostLog(Level::Error, kShutdownLine);
    showBalloon(kStoppedBalloon);
}

void PrintRequestServer::showBalloon(const QString& text) {
    if (!trayIcon_) return;
    trayIcon_->setVisible(true);
    trayIcon_->showMessage(QString(), text, QSystemTrayIcon::NoIcon);
}

} // namespace jx::service
