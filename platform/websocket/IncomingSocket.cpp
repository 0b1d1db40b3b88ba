#include "platform/websocket/IncomingSocket.h"

#include "platform/websocket/ClientFiles.h"
#include "platform/websocket/EventStream.h"
#include "platform/websocket/FlashPolicy.h"
#include "platform/websocket/Hixie76.h"
#include "platform/websocket/OriginPolicy.h"
#include "platform/websocket/Rfc6455.h"

#include <QTcpSocket>

namespace jx::websocket {

namespace {

// Request head for the log, with credentials left out.
QString describe(const HttpRequest& request) {
    QString text = QString::fromLatin1(request.method + ' ' + request.target + ' ' + request.version);
    for (const auto& [name, value] : request.headers) {
        const bool secret = name.compare("Cookie", Qt::CaseInsensitive) == 0 ||
                            name.compare("Authorization", Qt::CaseInsensitive) == 0 ||
                            name.compare("Proxy-Authorization", Qt::CaseInsensitive) == 0;
        text += QStringLiteral(" | ") + QString::fromLatin1(name) + QStringLiteral(": ") +
                (secret ? QStringLiteral("***") : QString::fromUtf8(value));
    }
    return text;
}

// The page's origin; clients of the older drafts name it Sec-WebSocket-Origin.
QByteArray originOf(const HttpRequest& request) {
    return request.hasHeader("Origin") ? request.header("Origin") : request.header("Sec-WebSocket-Origin");
}

bool isEventStreamRequest(const HttpRequest& request) {
    return request.method == "GET" &&
           (request.path() == sse::kEventsPath || request.headerHasToken("Accept", "text/event-stream"));
}

} // namespace

IncomingSocket::IncomingSocket(QTcpSocket* socket, const ServerSettings& settings, IncomingSocketOwner& owner,
                               QObject* parent)
    : QObject(parent), socket_(socket), settings_(settings), owner_(owner) {
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, &IncomingSocket::timedOut);
    timeout_.start(settings_.handshakeTimeoutMs);
    connect(socket_, &QTcpSocket::readyRead, this, &IncomingSocket::inspect);
    connect(socket_, &QTcpSocket::disconnected, this, [this] {
        if (socket_) socket_->deleteLater();
        deleteLater();
    });
    inspect();
}

QString IncomingSocket::peer() const {
    return socket_ ? QStringLiteral("%1:%2").arg(socket_->peerAddress().toString()).arg(socket_->peerPort())
                   : QString();
}

void IncomingSocket::inspect() {
    if (!socket_ || answered_) return;
    const QByteArray data = socket_->peek(socket_->bytesAvailable());
    if (data.isEmpty()) return;

    if (data.startsWith('<')) {
        const QByteArray& request = flash::policyRequest();
        const QByteArray word = request.left(request.size() - 1);  // the NUL is optional
        if (data.size() < word.size() && word.startsWith(data)) return;
        if (!data.startsWith(word)) {
            owner_.logLine(peer() + QStringLiteral(" unknown request, closed"));
            socket_->abort();
            return;
        }
        socket_->readAll();
        reply(flash::policyFile(settings_.flashDomain, settings_.flashPorts),
              QStringLiteral("Flash policy request answered"));
        return;
    }

    const auto headLength = httpHeadLength(data);
    if (!headLength) {
        if (data.size() > settings_.maxHeaderBytes) refuse(431, "Request Header Fields Too Large");
        return;
    }
    if (*headLength > settings_.maxHeaderBytes) {
        refuse(431, "Request Header Fields Too Large");
        return;
    }
    const auto request = parseHttpRequest(data);
    if (!request) {
        refuse(400, "Bad Request");
        return;
    }
    route(*request, data);
}

bool IncomingSocket::admitted(const HttpRequest& request, bool opensConnection, bool needsOrigin) {
    const QString what = QString::fromLatin1(request.method + ' ' + request.target);
    if (request.hasHeader("Host") && !isLoopbackHostHeader(request.header("Host"))) {
        owner_.warn(RefusalWarnings::Kind::ForeignHost,
                    QStringLiteral("websocket: refused %1 from %2: Host %3 is not this workstation")
                        .arg(what, peer(), QString::fromUtf8(request.header("Host"))));
        refuse(403, "Forbidden");
        return false;
    }
    const QByteArray origin = originOf(request);
    if (needsOrigin && !owner_.allowsOrigin(origin)) {
        owner_.warn(RefusalWarnings::Kind::ForeignOrigin,
                    QStringLiteral("websocket: refused a page of origin %1 (%2 from %3)")
                        .arg(QString::fromUtf8(origin), what, peer()));
        refuse(403, "Forbidden");
        return false;
    }
    if (opensConnection && !owner_.hasRoomForConnection()) {
        owner_.warn(RefusalWarnings::Kind::ConnectionLimit,
                    QStringLiteral("websocket: refused %1 from %2: the connection limit of %3 is reached")
                        .arg(what, peer())
                        .arg(settings_.maxConnections));
        refuse(503, "Service Unavailable", sse::corsHeaders(origin));
        return false;
    }
    return true;
}

void IncomingSocket::route(const HttpRequest& request, const QByteArray& data) {
    const bool hixie = hixie76::isHandshake(request);
    const bool websocket = !hixie && request.method == "GET" && request.headerHasToken("Upgrade", "websocket");
    const bool stream = !hixie && !websocket && settings_.serverSentEvents && isEventStreamRequest(request);
    const bool post = settings_.serverSentEvents && request.method == "POST" && request.path() == sse::kSendPath;
    const bool opensConnection = hixie || websocket || stream;
    if (!admitted(request, opensConnection, opensConnection || post || request.method == "OPTIONS")) return;

    if (hixie) {
        takeHixie76(request, data);
        return;
    }
    if (websocket) {
        owner_.logLine(peer() + QStringLiteral(" RFC 6455 handshake: ") + describe(request));
        const auto handshake = rfc6455::serverHandshake(request);
        if (!handshake) {
            owner_.handshakeFailed(peer() + QStringLiteral(" invalid RFC 6455 handshake"));
            refuse(400, "Bad Request", {{"Sec-WebSocket-Version", "13"}});
            return;
        }
        socket_->read(request.headLength);
        socket_->write(*handshake);
        handOver();
        owner_.acceptRfc6455(socket_, request);
        return;
    }
    if (stream) {
        owner_.logLine(peer() + QStringLiteral(" event stream: ") + describe(request));
        socket_->read(request.headLength);
        handOver();
        owner_.acceptEventStream(socket_, request);
        return;
    }
    if (post) {
        takePost(request, data);
        return;
    }
    if (request.method == "OPTIONS") {
        socket_->read(request.headLength);
        reply(httpResponse(204, "No Content", {}, {}, sse::corsHeaders(originOf(request))),
              describe(request) + QStringLiteral(" -> 204"));
        return;
    }
    if (request.method != "GET") {
        refuse(405, "Method Not Allowed");
        return;
    }
    if (const auto file = clientFile(request.path(), settings_)) {
        socket_->read(request.headLength);
        reply(httpResponse(200, "OK", file->contentType, file->content, {{"Cache-Control", "no-cache"}}),
              describe(request) + QStringLiteral(" -> 200"));
        return;
    }
    socket_->read(request.headLength);
    reply(httpResponse(404, "Not Found", "text/plain; charset=utf-8", "Not Found"),
          describe(request) + QStringLiteral(" -> 404"));
}

void IncomingSocket::takeHixie76(const HttpRequest& request, const QByteArray& data) {
    // The handshake ends with 8 key bytes after the head.
    if (data.size() < request.headLength + 8) return;
    owner_.logLine(peer() + QStringLiteral(" draft-76 handshake: ") + describe(request));
    socket_->read(request.headLength);
    const QByteArray key3 = socket_->read(8);
    const auto handshake = hixie76::serverHandshake(request, key3);
    if (!handshake) {
        refuse(400, "Bad Request");
        return;
    }
    socket_->write(*handshake);
    handOver();
    owner_.acceptHixie76(socket_, request);
}

void IncomingSocket::takePost(const HttpRequest& request, const QByteArray& data) {
    if (request.hasHeader("Transfer-Encoding") || !request.hasHeader("Content-Length")) {
        refuse(411, "Length Required");
        return;
    }
    bool ok = false;
    const qint64 length = request.header("Content-Length").toLongLong(&ok);
    if (!ok || length < 0) {
        refuse(400, "Bad Request");
        return;
    }
    if (length > settings_.maxMessageBytes) {
        refuse(413, "Content Too Large");
        return;
    }
    if (data.size() < request.headLength + length) return;  // the body is still coming
    socket_->read(request.headLength);
    const QString text = QString::fromUtf8(socket_->read(length));
    const QString id = request.queryValue(QStringLiteral("id"));
    const auto cors = sse::corsHeaders(originOf(request));
    switch (owner_.acceptPosted(id, text)) {
    case IncomingSocketOwner::Posted::Taken:
        reply(httpResponse(204, "No Content", {}, {}, cors), QStringLiteral("POST %1 for %2 -> 204").arg(request.path(), id));
        break;
    case IncomingSocketOwner::Posted::UnknownConnection:
        reply(httpResponse(404, "Not Found", "text/plain; charset=utf-8", "Unknown connection", cors),
              QStringLiteral("POST %1 for unknown connection %2 -> 404").arg(request.path(), id));
        break;
    case IncomingSocketOwner::Posted::Refused:
        reply(httpResponse(503, "Service Unavailable", "text/plain; charset=utf-8", "Too many messages waiting", cors),
              QStringLiteral("POST %1 for %2 -> 503").arg(request.path(), id));
        break;
    }
}

void IncomingSocket::reply(const QByteArray& response, const QString& logText) {
    owner_.logLine(peer() + QLatin1Char(' ') + logText);
    answered_ = true;
    socket_->write(response);
    socket_->disconnectFromHost();
    // The time-out stays armed: a peer that never reads is dropped.
}

void IncomingSocket::refuse(int status, const QByteArray& reason, const QList<QPair<QByteArray, QByteArray>>& headers) {
    reply(httpResponse(status, reason, "text/plain; charset=utf-8", reason, headers),
          QStringLiteral("refused: %1 %2").arg(status).arg(QString::fromLatin1(reason)));
}

void IncomingSocket::handOver() {
    timeout_.stop();
    disconnect(socket_, nullptr, this, nullptr);
    deleteLater();
}

void IncomingSocket::timedOut() {
    owner_.logLine(peer() + (answered_ ? QStringLiteral(" reply not taken in time, closed")
                                       : QStringLiteral(" no complete request in time, closed")));
    abandon();
}

void IncomingSocket::abandon() {
    timeout_.stop();
    if (socket_) {
        disconnect(socket_, nullptr, this, nullptr);
        socket_->abort();
        socket_->deleteLater();
    }
    deleteLater();
}

} // namespace jx::websocket
