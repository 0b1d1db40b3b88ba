#pragma once
// Sends one print request over WebSocket and learns when the service has
// served it: the service handles requests one at a time, so the answer to a
// heartbeat request sent right after it comes once the request is done.
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace jx::tools {

struct SendResult {
    bool connected = false;
    bool served = false;     // the heartbeat answer came back
    QStringList replies;     // every text the service sent, in order
    QString error;           // why it did not connect or was not served
};

// Tries to connect to ws://127.0.0.1:<port>/ until `connectSeconds` have
// passed (the service may still be starting), then sends `request` and waits
// up to `serveSeconds` for it to be served.
SendResult SendPrintRequest(quint16 port, const QString& request, int connectSeconds, int serveSeconds);

} // namespace jx::tools
