#pragma once
// .\jxlog\jxWebSocket.log of the current folder: attached to the library's
// logger by the first WebSocket object of the process, for as long as the
// library stays loaded.
#include <QString>

namespace jx::jxinterface {

QString WebSocketLogPath();
// Attaches the file writer unless it is attached already; throws when the
// file cannot be made (the object is then not made either).
void AttachWebSocketLog();

} // namespace jx::jxinterface
