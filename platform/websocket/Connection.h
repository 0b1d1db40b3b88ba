#pragma once
// One client of the server, whatever protocol it speaks. Handlers receive it
// with each event and reply through WriteData. The object stays valid while
// any handler holds it; once the peer has gone, writes do nothing.
#include "platform/websocket/ProtocolLog.h"

#include <QHostAddress>
#include <QPointer>
#include <QString>
#include <memory>

namespace jx::websocket {

class Connection;

// What a connection reports to its server.
class ConnectionEvents {
public:
    virtual ~ConnectionEvents() = default;
    // False when the server refuses to hold the message back (the caps);
    // the connection has then been told so.
    virtual bool connectionMessage(const std::shared_ptr<Connection>& connection, const QString& text) = 0;
    // The bytes of messages not yet whole changed from `previousBytes` to
    // connection->partialBytes(). False when the server refuses to hold that
    // much (the caps); the connection has then been told so.
    virtual bool connectionPartial(const std::shared_ptr<Connection>& connection, qint64 previousBytes) = 0;
    virtual void connectionError(const std::shared_ptr<Connection>& connection, const QString& error) = 0;
    virtual void connectionClosed(const std::shared_ptr<Connection>& connection) = 0;
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    enum class Protocol { WebSocket, Hixie76, ServerSentEvents };

    struct Endpoint {
        QHostAddress peerAddress;
        quint16 peerPort = 0;
        quint16 localPort = 0;
        QString path;  // resource the client asked for
    };

    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Unique id of the connection, also the id a server-sent-events page posts with.
    const QString& Guid() const { return guid_; }
    Protocol protocol() const { return protocol_; }
    QString protocolName() const;
    const Endpoint& endpoint() const { return endpoint_; }
    bool isConnected() const { return connected_; }
    // Bytes received of a message that is not whole yet (unread frames and
    // the fragments so far), as last reported to the server.
    qint64 partialBytes() const { return partialBytes_; }

    // Sends one text message (a data event on event streams).
    void WriteData(const QString& text);
    // Closes the connection; its disconnect event follows.
    void Close();

    // Used by the server only.
    // Starts reading from the peer, once the server has registered the connection.
    virtual void start() = 0;
    virtual void heartbeat() = 0;
    // Hands what was written since the last pass of the event loop to the
    // system now, in one piece, rather than when the next pass finds the
    // socket writable: an answer then costs one pass less.
    virtual void flushWrites() {}
    // Closes without further events (server stop).
    void shutdown();
    // Closes because the server will not take more from this peer; `code` is
    // the WebSocket close code where the protocol has one.
    virtual void refuse(quint16 code, const QString& reason);
    // A line of the protocol log about this connection.
    void logLine(const QString& line) const;

protected:
    Connection(Protocol protocol, Endpoint endpoint, ProtocolLog* log, ConnectionEvents* events);

    virtual void sendText(const QString& text) = 0;
    virtual void closeTransport() = 0;
    // Stops reporting socket signals; used before a silent close.
    virtual void detachTransport() = 0;

    // Called by the transports. False when the server refused the message.
    bool receivedText(const QString& text);
    // What the transport holds of an unfinished message after a read.
    // False when the server refused to hold it.
    bool receivedPart(qint64 heldBytes);
    void failed(const QString& error);
    void closed();
    ProtocolLog* log() const { return log_; }

private:
    const QString guid_;
    const Protocol protocol_;
    const Endpoint endpoint_;
    QPointer<ProtocolLog> log_;
    ConnectionEvents* events_;  // the server; cleared by shutdown()
    bool connected_ = true;
    qint64 partialBytes_ = 0;
};

} // namespace jx::websocket
