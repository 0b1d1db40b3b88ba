#include "platform/websocket/SocketErrorText.h"

namespace jx::websocket {

QString socketErrorText(QAbstractSocket::SocketError error, const QString& errorString) {
    if (!errorString.isEmpty() && errorString != QLatin1String("Unknown error")) return errorString;
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError: return QStringLiteral("The remote host closed the connection");
    case QAbstractSocket::SocketTimeoutError: return QStringLiteral("Socket operation timed out");
    case QAbstractSocket::NetworkError: return QStringLiteral("Network error");
    case QAbstractSocket::DatagramTooLargeError:
    case QAbstractSocket::SocketResourceError: return QStringLiteral("Out of socket resources");
    default: return QStringLiteral("Socket error %1").arg(static_cast<int>(error));
    }
}

} // namespace jx::websocket
