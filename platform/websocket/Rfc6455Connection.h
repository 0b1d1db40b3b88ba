#pragma once
// A WebSocket connection after the RFC 6455 handshake. Fragmented messages
// reach the server whole; pings are answered; a peer that breaks the
// protocol (an unmasked frame, for one) is closed with the matching code.
#include "platform/websocket/Rfc6455.h"
#include "platform/websocket/TcpConnection.h"

namespace jx::websocket {

class Rfc6455Connection final : public TcpConnection {
public:
    static std::shared_ptr<Rfc6455Connection> create(QTcpSocket* socket, QString path, qint64 maxMessageBytes,
                                                     ProtocolLog* log, ConnectionEvents* events);
    Rfc6455Connection(QTcpSocket* socket, QString path, qint64 maxMessageBytes, ProtocolLog* log,
                      ConnectionEvents* events);

    void heartbeat() override;
    void refuse(quint16 code, const QString& reason) override;

protected:
    void sendText(const QString& text) override;
    void closeTransport() override { closeWith(rfc6455::kNormal, {}); }
    void received(const QByteArray& data) override;
    bool dropIsError() const override { return true; }
    void idleTimedOut(const QString& reason) override { refuse(rfc6455::kPolicyViolation, reason); }

private:
    // Sends the closing frame (once) and lets the socket go once it is out.
    void closeWith(quint16 code, const QString& reason);

    rfc6455::FrameReader reader_;
    bool closeSent_ = false;
};

} // namespace jx::websocket
