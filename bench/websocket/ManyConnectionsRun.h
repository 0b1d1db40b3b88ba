#pragma once
// Opens many WebSocket clients at once and waits until every one is open and
// has had its heartbeat answered.
#include <QtGlobal>
#include <functional>

namespace jx::websocket::bench {

struct ManyConnectionsResult {
    int opened = 0;       // clients that reached the open state
    int answered = 0;     // clients whose heartbeat was answered
    int clientErrors = 0;
    double openSeconds = 0;
    double answerSeconds = 0;
};

ManyConnectionsResult openMany(quint16 port, int count, int timeoutMs);

} // namespace jx::websocket::bench
