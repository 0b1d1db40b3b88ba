#pragma once
// The head of one HTTP request as a peer sends it before a handshake, an
// event stream, a posted message or a file request.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace jx::websocket {

struct HttpRequest {
    QByteArray method;                             // as sent, e.g. "GET"
    QByteArray target;                             // path and query as sent
    QByteArray version;                            // e.g. "HTTP/1.1"
    QList<QPair<QByteArray, QByteArray>> headers;  // in order, values trimmed
    qsizetype headLength = 0;                      // bytes up to and including the blank line

    // Value of the first header of that name (names compare without case);
    // an empty array when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // True when a comma-separated header holds the token (without case).
    bool headerHasToken(const QByteArray& name, const QByteArray& token) const;

    QString path() const;                          // decoded path without the query
    QString queryValue(const QString& key) const;  // decoded value of ?key=..., empty when absent
};

// Length of the head (up to and including the blank line) when `data`
// starts with a complete one; nullopt while it is incomplete.
std::optional<qsizetype> httpHeadLength(const QByteArray& data);

// Parses a complete head; nullopt when it is not a well-formed request.
std::optional<HttpRequest> parseHttpRequest(const QByteArray& data);

// A short response that closes the connection.
QByteArray httpResponse(int status, const QByteArray& reason, const QByteArray& contentType = {},
                        const QByteArray& body = {}, const QList<QPair<QByteArray, QByteArray>>& extraHeaders = {});

} // namespace jx::websocket
