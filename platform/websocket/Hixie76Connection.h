#pragma once
// A WebSocket connection of the older draft-76 protocol, after its handshake.
#include "platform/websocket/Hixie76.h"
#include "platform/websocket/TcpConnection.h"

namespace jx::websocket {

class Hixie76Connection final : public TcpConnection {
public:
    static std::shared_ptr<Hixie76Connection> create(QTcpSocket* socket, QString path, qint64 maxMessageBytes,
                                                     ProtocolLog* log, ConnectionEvents* events);
    Hixie76Connection(QTcpSocket* socket, QString path, qint64 maxMessageBytes, ProtocolLog* log,
                      ConnectionEvents* events);

    // Draft 76 has no ping frame; idle connections simply stay open.
    void heartbeat() override {}

protected:
    void sendText(const QString& text) override;
    void closeTransport() override;
    void received(const QByteArray& data) override;
    bool dropIsError() const override { return true; }

private:
    hixie76::FrameReader reader_;
    bool closingSent_ = false;
};

} // namespace jx::websocket
