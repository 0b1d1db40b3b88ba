#pragma once
// A WebSocket connection after the RFC 6455 handshake, on Qt WebSockets.
// Fragmented messages reach the server whole.
#include "platform/websocket/Connection.h"

class QWebSocket;

namespace jx::websocket {

class Rfc6455Connection final : public Connection {
public:
    // Takes the socket over; it is deleted once it has disconnected.
    static std::shared_ptr<Rfc6455Connection> create(QWebSocket* socket, qint64 maxMessageBytes, ProtocolLog* log,
                                                     ConnectionEvents* events);
    ~Rfc6455Connection() override;

    void start() override { attach(); }
    void heartbeat() override;

    Rfc6455Connection(Protocol protocol, Endpoint endpoint, ProtocolLog* log, ConnectionEvents* events,
                      QWebSocket* socket);

protected:
    void sendText(const QString& text) override;
    void closeTransport() override;
    void detachTransport() override;

private:
    void attach();
    QPointer<QWebSocket> socket_;
};

} // namespace jx::websocket
