#pragma once
// One client sends a heartbeat request, waits for "收到心跳", sends the next.
#include <QtGlobal>

namespace jx::websocket::bench {

// Round trips per second against a server on `port` during `milliseconds`.
double heartbeatsPerSecond(quint16 port, int milliseconds);

} // namespace jx::websocket::bench
