#pragma once
// Base of the connections that run their own protocol on a plain TCP
// socket (draft-76 WebSocket, server-sent events).
#include "platform/websocket/Connection.h"

#include <QElapsedTimer>
#include <QTimer>

class QTcpSocket;

namespace jx::websocket {

class TcpConnection : public Connection {
public:
    ~TcpConnection() override;
    // Wires the socket's signals and takes the bytes that came with the handshake.
    void start() override;
    // Closes the connection (idleTimedOut) when nothing arrives for this
    // long; 0 never does. Set before start().
    void setIdleTimeout(int milliseconds) { idleTimeoutMs_ = milliseconds; }
    void flushWrites() override;

protected:
    TcpConnection(Protocol protocol, QTcpSocket* socket, QString path, ProtocolLog* log, ConnectionEvents* events);

    // Bytes that arrived after the handshake.
    virtual void received(const QByteArray& data) = 0;
    // Whether the peer dropping the connection counts as an error.
    virtual bool dropIsError() const = 0;

    void write(const QByteArray& data);
    void disconnectSocket();
    void closeTransport() override { disconnectSocket(); }
    void detachTransport() override;
    // Nothing arrived within the idle time-out.
    virtual void idleTimedOut(const QString& reason) { refuse(0, reason); }

    bool closingHandshakeSeen_ = false;

private:
    QPointer<QTcpSocket> socket_;
    void checkIdle();

    int idleTimeoutMs_ = 0;
    // Arrivals only note the time; the timer looks at it when it fires, so
    // that a busy connection does not re-arm a timer for every read.
    QTimer idleTimer_;
    QElapsedTimer sinceLastRead_;
};

} // namespace jx::websocket
