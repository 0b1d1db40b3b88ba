#pragma once
// A WebSocket server peer on 127.0.0.1, on a thread of its own so that a
// client may block the test's thread while it connects. It echoes every
// text; "burst N" answers N texts "1".."N" at once; "close" closes the
// connection from the server's side; "drop" cuts the TCP connection.
#include <QString>
#include <QStringList>
#include <QThread>
#include <memory>
#include <mutex>

class QWebSocketServer;

namespace jx::test {

class WebSocketPeer {
public:
    WebSocketPeer();
    ~WebSocketPeer();

    quint16 port() const { return port_; }
    // Texts received so far, over all connections, in order.
    QStringList received() const;
    int connections() const;
    int openConnections() const;
    // The request path and Origin header of the last opening handshake.
    QString lastPath() const;
    QString lastOrigin() const;

private:
    struct Server;
    std::unique_ptr<QThread> thread_;
    std::unique_ptr<Server> server_;
    quint16 port_ = 0;
};

// A port on 127.0.0.1 on which nothing listens.
quint16 UnusedPort();

} // namespace jx::test
