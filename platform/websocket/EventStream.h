#pragma once
// Server-sent events: the fallback for pages without WebSocket. The page
// reads its replies from a text/event-stream and posts its messages.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace jx::websocket::sse {

// Paths of the fallback (the script file knows them too).
inline const QString kEventsPath = QStringLiteral("/events");
inline const QString kSendPath = QStringLiteral("/send");
// Name of the first event of a stream; its data is the connection id that
// the page passes as ?id= when it posts a message.
inline const QByteArray kConnectionEvent = "connection";

// Response head of a stream, the reconnection delay and the connection id.
// The head lets the page's origin read the stream (no such header when empty).
QByteArray streamStart(const QString& connectionId, const QByteArray& origin, int retrySeconds);
// The headers that let a page of `origin` read a response (none when empty).
QList<QPair<QByteArray, QByteArray>> corsHeaders(const QByteArray& origin);
// One message event; every line of the text becomes one data line, so the
// page receives the text with its line ends as "\n".
QByteArray messageEvent(const QString& text);
// A comment line that keeps idle streams and the proxies between alive.
QByteArray keepAlive();

} // namespace jx::websocket::sse
