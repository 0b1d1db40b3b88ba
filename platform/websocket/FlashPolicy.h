#pragma once
// The socket policy that Flash clients ask for before they open a socket.
#include <QByteArray>
#include <QString>

namespace jx::websocket::flash {

// What a Flash client sends, including its closing NUL.
inline const QByteArray& policyRequest() {
    static const QByteArray request("<policy-file-request/>\0", 23);
    return request;
}

// The policy document, NUL-terminated as Flash expects, allowing `domain`
// to connect to `ports`.
QByteArray policyFile(const QString& domain, const QString& ports);

} // namespace jx::websocket::flash
