#pragma once
// Settings of the local WebSocket server. The defaults are the ones the
// print service runs with; tests shorten the intervals and use free ports.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace jx::websocket {

// One listening port on 127.0.0.1. The server never listens on any other
// address: every page that talks to it runs on this workstation.
struct Binding {
    quint16 port = 0;  // 0 takes a free port (see WebSocketServer::listeningPorts)
    // A port below 1024 that the system refuses to an unprivileged process
    // (for instance 843 for Flash clients on Linux) is then skipped with an
    // exception event instead of failing the whole start.
    bool skipWhenDenied = false;
};

struct ServerSettings {
    static constexpr quint16 kDefaultPort = 8881;
    static constexpr quint16 kFlashPolicyPort = 843;

    // Pings every RFC 6455 connection (and a comment line on event streams)
    // at this interval; a peer that does not answer is never dropped.
    int heartbeatIntervalMs = 300 * 1000;

    // Flash socket policy: who may connect and to which ports.
    QString flashDomain = QStringLiteral("*");
    QString flashPorts = QStringLiteral("*");

    // Server-sent events fallback; the reconnection delay sent to clients.
    bool serverSentEvents = true;
    int sseRetrySeconds = 3;

    // The built-in page and script file served over plain HTTP.
    bool htmlFiles = true;
    bool javascriptFiles = true;

    // The protocol log. A relative name is taken from the current folder
    // when the server starts.
    bool logEnabled = true;
    QString logFileName = QStringLiteral("jxlog/websocket.log");

    // A peer has this long to finish its handshake or HTTP request.
    int handshakeTimeoutMs = 10 * 1000;
    // Limits that keep a peer from making the server buffer without end.
    qsizetype maxHeaderBytes = 64 * 1024;
    qint64 maxMessageBytes = 64 * 1024 * 1024;

    // Pending connections the system queues before the server accepts them.
    int listenBacklog = 1024;

    // Pages that may open connections and post messages, besides pages of
    // this workstation (loopback origins): origins as "scheme://host[:port]",
    // "*" for every page. Clients that send no origin (local programs) are
    // always let in. A refused page gets 403.
    QStringList allowedOrigins;

    // Open connections (WebSocket and event streams); a handshake beyond it
    // gets 503. Connections still sending their request count separately,
    // up to the same number. Each cap below takes 0 for no limit.
    int maxConnections = 2048;
    // Text messages held back while the message handler runs, in bytes of
    // memory (two per UTF-16 unit), per connection and for all together;
    // the bytes received so far of messages not yet whole count towards the
    // total as well. A message that would pass either closes its connection
    // with 1008 (a posted one gets 503), as soon as its received part does;
    // a message is always taken when nothing else is held.
    qint64 maxHeldBytesPerConnection = 128 * 1024 * 1024;
    qint64 maxHeldBytesTotal = 512 * 1024 * 1024;
    // A WebSocket connection from which nothing arrives this long (not even
    // the answer to a ping) is closed with 1008; 0 keeps them forever. Well
    // above the heartbeat interval, so that live pages always answer in time.
    int idleTimeoutMs = 900 * 1000;

    // Refusals of outside peers (foreign Host or origin, the caps above) are
    // warned about in the service log once, then summed up at most once per
    // this interval while they go on.
    int refusalSummaryIntervalMs = 60 * 1000;
};

// The two bindings of the print service: the configured port and the Flash
// policy port.
inline QList<Binding> defaultBindings(quint16 port = ServerSettings::kDefaultPort) {
    return {Binding{port, false}, Binding{ServerSettings::kFlashPolicyPort, true}};
}

} // namespace jx::websocket
