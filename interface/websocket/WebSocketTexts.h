#pragma once
// The texts the WebSocket object hands to the page through OnMessage and
// writes to its log. Status texts are JSON objects whatever the inserted
// error text holds.
#include <QString>
#include <QStringView>

namespace jx::jxinterface {

// {"message":<message>,"action":<action>}, message escaped as JSON.
QString WebSocketStatusText(const QString& message, const QString& action);

QString ConnectedStatusText();     // action "0", for the page
QString DisconnectedStatusText();  // action "1"
QString ErrorStatusText(const QString& error);          // action "-1"
QString ExceptionStatusText(const QString& message);    // action "-2"

// What the log line of a received text starts with.
inline constexpr QStringView kMessageLogPrefix = u"OnMessage：";
QString MessageLogLine(const QString& text);
QString ConnectLogLine();
QString DisconnectLogLine();
QString ErrorLogLine(const QString& error);
QString ExceptionLogLine(const QString& message);

} // namespace jx::jxinterface
