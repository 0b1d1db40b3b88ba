#pragma once
// A readable text for a socket error, also where Qt leaves only "Unknown error".
#include <QAbstractSocket>
#include <QString>

namespace jx::websocket {

QString socketErrorText(QAbstractSocket::SocketError error, const QString& errorString);

} // namespace jx::websocket
