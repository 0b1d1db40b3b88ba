#pragma once
// A page on the server-sent-events fallback: replies go out as data events
// on its open stream; its messages arrive as separate HTTP posts that name
// this connection's Guid.
#include "platform/websocket/TcpConnection.h"

namespace jx::websocket {

class EventStreamConnection final : public TcpConnection {
public:
    // `origin`: the page's origin, named back in the stream's head (none when empty).
    static std::shared_ptr<EventStreamConnection> create(QTcpSocket* socket, QString path, QByteArray origin,
                                                         int retrySeconds, ProtocolLog* log, ConnectionEvents* events);
    EventStreamConnection(QTcpSocket* socket, QString path, QByteArray origin, int retrySeconds, ProtocolLog* log,
                          ConnectionEvents* events);

    // Writes the stream's head, the reconnection delay and the connection id.
    void start() override;

    // A text the page posted for this connection; false when the server
    // refused to hold it back (the post is then answered 503).
    bool deliverPosted(const QString& text) { return receivedText(text); }
    void heartbeat() override;
    // The stream stays; only the refused post fails.
    void refuse(quint16, const QString& reason) override { logLine(QStringLiteral("post refused: ") + reason); }

protected:
    void sendText(const QString& text) override;
    // The page never writes on the stream itself; a browser closing the
    // stream is the normal end of it.
    void received(const QByteArray&) override {}
    bool dropIsError() const override { return false; }

private:
    QByteArray origin_;
    int retrySeconds_;
};

} // namespace jx::websocket
