#include "interface/websocket/WebSocketTexts.h"

#include <nlohmann/json.hpp>

namespace jx::jxinterface {

QString WebSocketStatusText(const QString& message, const QString& action) {
    // Members keep their order: the page's scripts may compare whole texts.
    nlohmann::ordered_json status;
    status["message"] = message.toStdString();
    status["action"] = action.toStdString();
    return QString::fromStdString(status.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

QString ConnectedStatusText() { return WebSocketStatusText(QStringLiteral("连接成功"), QStringLiteral("0")); }
QString DisconnectedStatusText() { return WebSocketStatusText(QStringLiteral("连接已断开"), QStringLiteral("1")); }
QString ErrorStatusText(const QString& error) { return WebSocketStatusText(error, QStringLiteral("-1")); }
QString ExceptionStatusText(const QString& message) { return WebSocketStatusText(message, QStringLiteral("-2")); }

QString MessageLogLine(const QString& text) { return kMessageLogPrefix.toString() + text; }
QString ConnectLogLine() {
    return QStringLiteral("OnConnect：") + WebSocketStatusText(QStringLiteral("已连接"), QStringLiteral("0"));
}
QString DisconnectLogLine() { return QStringLiteral("OnDisconnect：") + DisconnectedStatusText(); }
QString ErrorLogLine(const QString& error) { return QStringLiteral("OnError：") + error; }
QString ExceptionLogLine(const QString& message) { return QStringLiteral("OnException：") + message; }

} // namespace jx::jxinterface
