#pragma once
// The print service's local WebSocket server. It listens on 127.0.0.1 only
// (the configured port and the Flash policy port 843), speaks RFC 6455 and
// draft 76, answers Flash policy requests, offers server-sent events with
// HTTP posts to pages without WebSocket, serves its own small script client,
// pings every connection, keeps a protocol log, and reports its events on the
// thread it lives in (the main thread). Only pages of this workstation or of
// the allowed origins get in; connections, held-back messages and idle
// connections are capped (ServerSettings).
//
// Text messages reach OnMessage one at a time in arrival order: while the
// handler runs, also inside a modal window it opens, no further text message
// of any connection is delivered. Connects, disconnects and errors are
// reported meanwhile.
#include "platform/websocket/Connection.h"
#include "platform/websocket/IncomingSocket.h"
#include "platform/websocket/OriginPolicy.h"
#include "platform/websocket/RefusalWarnings.h"
#include "platform/websocket/ServerSettings.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace jx::websocket {

class MessageDispatcher;
class ProtocolLog;

class WebSocketServer : public QObject, private IncomingSocketOwner, private ConnectionEvents {
    Q_OBJECT
public:
    explicit WebSocketServer(QObject* parent = nullptr);
    // Stops without reporting events: the objects behind the handlers may be gone.
    ~WebSocketServer() override;

    // Take effect at the next start.
    ServerSettings& settings() { return settings_; }
    void setBindings(QList<Binding> bindings) { bindings_ = std::move(bindings); }
    const QList<Binding>& bindings() const { return bindings_; }

    // Listens on every binding and reports OnStartup. A binding that cannot
    // be listened on leaves the server stopped and throws jx::Exception
    // naming the address and the reason. Starting a running server restarts it.
    void start();
    // Closes every connection (reporting OnDisconnect) and every binding,
    // drops the messages still waiting, and reports OnShutdown.
    void stop();
    void setActive(bool active) { active ? start() : stop(); }
    bool isActive() const { return active_; }

    // Ports actually listened on, in binding order (a binding of port 0 gets a free one).
    QList<quint16> listeningPorts() const;
    std::vector<std::shared_ptr<Connection>> connections() const;
    std::size_t connectionCount() const { return connections_.size(); }
    // True while OnMessage runs.
    bool isDeliveringMessage() const;
    // Text messages received and not yet handed to OnMessage.
    std::size_t waitingMessages() const;
    // Memory those messages hold, in bytes.
    qint64 heldBytes() const;
    // Bytes received of messages not yet whole, over all connections.
    qint64 partialBytes() const { return partialTotal_; }

    // Masks message texts before they reach the protocol log.
    void setLogTextFilter(std::function<QString(const QString&)> filter);
    // Writes what the protocol log holds in memory to its file.
    void flushLog();

    // Events, all on the server's thread.
    std::function<void(Connection&)> OnConnect;
    std::function<void(Connection&)> OnDisconnect;
    std::function<void(Connection&, const QString&)> OnMessage;
    std::function<void()> OnStartup;
    std::function<void()> OnShutdown;
    // `connection` is null for errors of the server itself.
    std::function<void(Connection*, const QString&)> OnException;

private:
    void stopListening();
    void closeAll(bool report);
    void acceptPending(QTcpServer* listener);
    void heartbeat();
    void registerConnection(const std::shared_ptr<Connection>& connection);
    void reportException(Connection* connection, const QString& error);
    void logServer(const QString& line);
    // Why holding `bytes` more for `connection` would pass a cap; empty when it fits.
    QString heldBackRefusal(const Connection& connection, qint64 bytes) const;
    void refuseHeldBack(Connection& connection, const QString& what, const QString& reason);

    // IncomingSocketOwner
    void acceptRfc6455(QTcpSocket* socket, const HttpRequest& request) override;
    void acceptHixie76(QTcpSocket* socket, const HttpRequest& request) override;
    void acceptEventStream(QTcpSocket* socket, const HttpRequest& request) override;
    Posted acceptPosted(const QString& connectionId, const QString& text) override;
    bool allowsOrigin(const QByteArray& origin) const override { return origins_.allows(origin); }
    bool hasRoomForConnection() const override;
    void handshakeFailed(const QString& error) override;
    void logLine(const QString& line) override { logServer(line); }
    void warn(RefusalWarnings::Kind kind, const QString& line) override;

    // ConnectionEvents
    bool connectionMessage(const std::shared_ptr<Connection>& connection, const QString& text) override;
    bool connectionPartial(const std::shared_ptr<Connection>& connection, qint64 previousBytes) override;
    void connectionError(const std::shared_ptr<Connection>& connection, const QString& error) override;
    void connectionClosed(const std::shared_ptr<Connection>& connection) override;

    ServerSettings settings_;
    QList<Binding> bindings_ = defaultBindings();
    bool active_ = false;
    bool silent_ = false;  // no events while the server is being destroyed

    OriginPolicy origins_;  // from the settings, at start
    std::unique_ptr<QObject> rawSockets_;      // accepted TCP sockets
    std::unique_ptr<QObject> incoming_;        // IncomingSocket objects still deciding
    std::vector<std::unique_ptr<QTcpServer>> listeners_;
    std::unordered_map<QString, std::shared_ptr<Connection>> connections_;
    std::unique_ptr<MessageDispatcher> dispatcher_;
    std::unique_ptr<ProtocolLog> log_;
    RefusalWarnings refusals_;
    qint64 partialTotal_ = 0;  // sum of the connections' partialBytes()
    QTimer heartbeatTimer_;
};

} // namespace jx::websocket
