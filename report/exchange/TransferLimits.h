#pragma once
// How long a request to the web server may take to connect and to stall, and
// how large its reply may grow. Past any of them the request fails with a
// message saying which.
#include <QtGlobal>

namespace jx::exchange {

struct TransferLimits {
    // Connecting (name lookup included).
    int connectTimeoutMs = 30'000;
    // A transfer moving fewer than lowSpeedBytesPerSecond bytes a second for
    // lowSpeedSeconds seconds has stopped moving: a server that sends its
    // headers and then stalls, or trickles its reply.
    long lowSpeedBytesPerSecond = 1;
    long lowSpeedSeconds = 120;
    // The reply body; the transfer stops once more arrives.
    qint64 maxReplyBytes = 256ll * 1024 * 1024;
};

} // namespace jx::exchange
