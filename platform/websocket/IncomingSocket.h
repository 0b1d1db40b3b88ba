#pragma once
// A freshly accepted TCP connection whose protocol is not known yet. It looks
// at the first bytes without taking them and then answers a Flash policy
// request, answers an RFC 6455 or draft-76 handshake, opens an event stream,
// takes a posted message, serves the built-in files, or refuses the request.
// Every HTTP request must name this workstation as its Host; handshakes,
// streams and posts must come from an allowed page (403 otherwise), and new
// connections must fit under the server's cap (503 otherwise).
#include "platform/websocket/HttpRequest.h"
#include "platform/websocket/RefusalWarnings.h"
#include "platform/websocket/ServerSettings.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QTcpSocket;

namespace jx::websocket {

class IncomingSocketOwner {
public:
    enum class Posted { Taken, UnknownConnection, Refused };

    virtual ~IncomingSocketOwner() = default;
    // The RFC 6455 handshake has been answered.
    virtual void acceptRfc6455(QTcpSocket* socket, const HttpRequest& request) = 0;
    // The draft-76 handshake has been answered.
    virtual void acceptHixie76(QTcpSocket* socket, const HttpRequest& request) = 0;
    // The request head has been read; the stream's head is not written yet.
    virtual void acceptEventStream(QTcpSocket* socket, const HttpRequest& request) = 0;
    // A message posted for an event-stream connection.
    virtual Posted acceptPosted(const QString& connectionId, const QString& text) = 0;
    // Whether a page of that origin may connect and post (empty: none sent).
    virtual bool allowsOrigin(const QByteArray& origin) const = 0;
    // Whether one more connection may open.
    virtual bool hasRoomForConnection() const = 0;
    // A handshake that could not be answered.
    virtual void handshakeFailed(const QString& error) = 0;
    virtual void logLine(const QString& line) = 0;
    // A refusal worth a warning in the service log; also a protocol log line.
    virtual void warn(RefusalWarnings::Kind kind, const QString& line) = 0;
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
    void refuse(int status, const QByteArray& reason, const QList<QPair<QByteArray, QByteArray>>& headers = {});
    // The checks of Host, origin and room; false when the request has been refused.
    bool admitted(const HttpRequest& request, bool opensConnection, bool needsOrigin);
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
