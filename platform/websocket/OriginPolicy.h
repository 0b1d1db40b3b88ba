#pragma once
// Which pages may talk to the server. A page's browser names its origin in
// the Origin header; the server lets in pages of this workstation (loopback
// origins), the listed origins, and clients that name none (local programs).
// The Host header must name this workstation too, so that a foreign name
// resolving to 127.0.0.1 (DNS rebinding) does not make a page "local".
#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

namespace jx::websocket {

// "scheme://host[:port]" of a URL or origin text, lower case, without the
// default port; empty when the text has no scheme and host.
QString normalizedOrigin(const QString& text);

// A host name or address of this workstation: "localhost" (also a name
// ending in ".localhost"), 127.0.0.0/8 or ::1.
bool isLoopbackHost(const QString& host);

// A Host header value ("name", "name:port", "[::1]:port") naming this workstation.
bool isLoopbackHostHeader(const QByteArray& value);

class OriginPolicy {
public:
    // `allowed`: origins or URLs (only their origin counts); "*" allows all.
    explicit OriginPolicy(const QStringList& allowed = {});

    // True for an empty origin (none sent), a loopback one, or a listed one.
    bool allows(const QByteArray& origin) const;

private:
    QSet<QString> allowed_;
    bool any_ = false;
};

} // namespace jx::websocket
