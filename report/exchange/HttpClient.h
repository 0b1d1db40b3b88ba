#pragma once
// One synchronous HTTP POST on a client made for the call and freed with it:
// nothing carries over from one request to the next. The transfer itself runs
// on a thread of its own while the caller waits (see TransferWait.h), so a
// slow server never stops the caller's event loop.
#include "report/exchange/RequestHeaders.h"
#include "report/exchange/TransferLimits.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace jx::exchange {

struct HttpRequest {
    QString url;                   // sent as built (see requestUrl)
    QByteArray body;               // exact bytes; empty gives Content-Length: 0
    HeaderList headers;            // in the order they go on the wire
    bool followRedirects = false;  // repeat the POST at the new location (GET after 303)
    TransferLimits limits;
};

// POSTs the request and writes the body of a success (2xx) reply into sink as
// it arrives, on the calling thread; the body of any other reply never reaches
// it. Throws jx::Exception naming the URL when the connection fails or times
// out, the transfer stalls, the reply is not a success (its status line is
// the message), the body passes its cap, the sink refuses bytes, or the
// application quits meanwhile. After a failure the sink holds what arrived.
void postRequest(const HttpRequest& request, QIODevice& sink);

// As above, collecting the reply body.
QByteArray postRequest(const HttpRequest& request);

} // namespace jx::exchange
