#include "platform/websocket/OriginPolicy.h"

#include <QHostAddress>
#include <QUrl>

namespace jx::websocket {

QString normalizedOrigin(const QString& text) {
    const QUrl url(text.trimmed());
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) return {};
    const QString scheme = url.scheme().toLower();
    QString host = url.host().toLower();
    if (host.contains(QLatin1Char(':'))) host = QLatin1Char('[') + host + QLatin1Char(']');
    int port = url.port();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("ws")) && port == 80) port = -1;
    if ((scheme == QLatin1String("https") || scheme == QLatin1String("wss")) && port == 443) port = -1;
    return scheme + QStringLiteral("://") + host + (port >= 0 ? QLatin1Char(':') + QString::number(port) : QString());
}

bool isLoopbackHost(const QString& host) {
    QString name = host.toLower();
    if (name.endsWith(QLatin1Char('.'))) name.chop(1);
    if (name == QLatin1String("localhost") || name.endsWith(QLatin1String(".localhost"))) return true;
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) name = name.mid(1, name.size() - 2);
    QHostAddress address;
    return address.setAddress(name) && address.isLoopback();
}

bool isLoopbackHostHeader(const QByteArray& value) {
    const QString text = QString::fromLatin1(value.trimmed());
    if (text.isEmpty()) return false;
    QString host = text;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0) return false;
        host = text.left(close + 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty() && !rest.startsWith(QLatin1Char(':'))) return false;
    } else if (const qsizetype colon = text.lastIndexOf(QLatin1Char(':')); colon >= 0) {
        host = text.left(colon);
    }
    return isLoopbackHost(host);
}

OriginPolicy::OriginPolicy(const QStringList& allowed) {
    for (const QString& entry : allowed) {
        if (entry.trimmed() == QLatin1String("*")) any_ = true;
        const QString origin = normalizedOrigin(entry);
        if (!origin.isEmpty()) allowed_.insert(origin);
    }
}

bool OriginPolicy::allows(const QByteArray& origin) const {
    if (origin.trimmed().isEmpty()) return true;
    // The origin is named back in response heads: no control characters.
    for (const char c : origin)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    if (any_) return true;
    const QUrl url(QString::fromUtf8(origin.trimmed()));
    if (url.isValid() && isLoopbackHost(url.host())) return true;
    const QString normalized = normalizedOrigin(QString::fromUtf8(origin));
    return !normalized.isEmpty() && allowed_.contains(normalized);
}

} // namespace jx::websocket
