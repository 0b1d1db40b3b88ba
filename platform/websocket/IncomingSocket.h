#pragma once
// A freshly accepted TCP connection whose protocol is not known yet. It looks
// at the first bytes without taking them and then answers a Flash policy
// request, hands an RFC 6455 handshake to Qt WebSockets untouched, answers a
// draft-76 handshake, opens an event stream, takes a posted message, serves
// the built-in files, or refuses the request.
#include "platform/websocket/HttpRequest.h"
#include "platform/websocket/ServerSettings.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpSocket;

namespace jx::websocket {

class IncomingSocketOwner {
public:
    virtual ~IncomingSocketOwner() = default;
    // The RFC 6455 handshake is still unread in the socket.
    virtual void acceptWebSocket(QTcpSocket* socket) = 0;
    // The draft-76 handshake has been answered.
    virtual void acceptHixie76(QTcpSocket* socket, const HttpRequest& request) = 0;
    // The request head has been read; the stream's head is not written yet.
    virtual void acceptEventStream(QTcpSocket* socket, const HttpRequest& request) = 0;
    // A message posted for an event-stream connection; false when no open
    // connection has that id.
    virtual bool acceptPosted(const QString& connectionId, const QString& text) = 0;
    virtual void logLine(const QString& line) = 0;
};

class IncomingSocket : public QObject {
    Q_OBJECT
public:
    IncomingSocket(QTcpSocket* socket, const ServerSettings& settings, IncomingSocketOwner& owner,
                   QObject* parent = nullptr);

    // Drops the connection at once (server stop).
    void abandon();

private:
    void inspect();
    void route(const HttpRequest& request, const QByteArray& data);
    void takeHixie76(const HttpRequest& request, const QByteArray& data);
    void takePost(const HttpRequest& request, const QByteArray& data);
    // Writes a response and lets the socket go once it has been sent.
    void reply(const QByteArray& response, const QString& logText);
    void refuse(int status, const QByteArray& reason);
    void handOver();
    void timedOut();
    QString peer() const;

    QPointer<QTcpSocket> socket_;
    const ServerSettings& settings_;
    IncomingSocketOwner& owner_;
    QTimer timeout_;
    bool answered_ = false;  // an HTTP response is on its way out
};

} // namespace jx::websocket
