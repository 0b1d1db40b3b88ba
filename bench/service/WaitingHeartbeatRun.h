#pragma once
// Heartbeat round trips (WebSocket ping, pong) on one connection of the print
// server, alone or while another connection's print request waits on a web
// server that has sent its headers and stalls.
#include <QtGlobal>

namespace jx::bench {

struct HeartbeatRate {
    double perSecond = 0;
    // The waiting request was still waiting when the run ended.
    bool requestWaitedThroughout = true;
};

// Round trips per second during `milliseconds`; with `whileWaiting` the run
// starts once the other request has reached the stalled server, and the
// server is released afterwards so the request ends.
HeartbeatRate pingsPerSecond(quint16 port, int milliseconds, bool whileWaiting);

} // namespace jx::bench
