#include "platform/websocket/EventStream.h"

#include <QStringList>

namespace jx::websocket::sse {

QList<QPair<QByteArray, QByteArray>> corsHeaders(const QByteArray& origin) {
    if (origin.isEmpty()) return {};
    return {{"Access-Control-Allow-Origin", origin},
            {"Vary", "Origin"},
            {"Access-Control-Allow-Methods", "GET, POST, OPTIONS"},
            {"Access-Control-Allow-Headers", "Content-Type"}};
}

QByteArray streamStart(const QString& connectionId, const QByteArray& origin, int retrySeconds) {
    QByteArray out = "HTTP/1.1 200 OK\r\n"
                     "Content-Type: text/event-stream; charset=utf-8\r\n"
                     "Cache-Control: no-cache\r\n";
    if (!origin.isEmpty()) out += "Access-Control-Allow-Origin: " + origin + "\r\nVary: Origin\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    // The field counts milliseconds.
    out += "retry: " + QByteArray::number(static_cast<qint64>(retrySeconds) * 1000) + "\n\n";
    out += "event: " + kConnectionEvent + "\ndata: " + connectionId.toUtf8() + "\n\n";
    return out;
}

QByteArray messageEvent(const QString& text) {
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray out;
    out.reserve(normalised.size() * 3 + 8);
    for (const QString& line : normalised.split(QLatin1Char('\n'))) out += "data: " + line.toUtf8() + '\n';
    out += '\n';
    return out;
}

QByteArray keepAlive() { return ": ping\n\n"; }

} // namespace jx::websocket::sse
