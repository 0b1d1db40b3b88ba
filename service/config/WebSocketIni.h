#pragma once
// Keys of "系统设置" in nerova.ini that shape the local WebSocket server
// beyond its port: which pages may use it and how much it takes on. A
// missing key keeps the server's default; 0 sets no limit.
#include "platform/websocket/ServerSettings.h"

#include <QString>

namespace jx::service {

class NerovaIni;

// Origins besides the server address's and this workstation's, separated by
// commas, semicolons or blanks; "*" lets every page in (the old behaviour).
inline const QString kWebSocketOriginsKey = QStringLiteral("WEBSOCKET允许来源");
// Open connections at most.
inline const QString kWebSocketMaxConnectionsKey = QStringLiteral("WEBSOCKET最大连接数");
// Megabytes of messages held back while a request is being served, for one
// connection and for all.
inline const QString kWebSocketHeldPerConnectionKey = QStringLiteral("WEBSOCKET单连接积压MB");
inline const QString kWebSocketHeldTotalKey = QStringLiteral("WEBSOCKET积压总量MB");
// Seconds after which a connection that sends nothing is closed; 0 never.
inline const QString kWebSocketIdleSecondsKey = QStringLiteral("WEBSOCKET空闲超时秒");

// Applies the keys to `settings`. The origin of `serverAddress` (the web
// application's address) is always allowed; a number that is missing, not a
// number or negative keeps the default.
void ApplyWebSocketIni(const NerovaIni& ini, const QString& serverAddress, websocket::ServerSettings& settings);

} // namespace jx::service
