#pragma once
// One synchronous HTTP POST on the calling thread, on a client made for the
// call and freed with it: nothing carries over from one request to the next.
#include "report/exchange/RequestHeaders.h"

#include <QByteArray>
#include <QString>

class QIODevice;

namespace jx::exchange {

struct HttpRequest {
    QString url;                   // sent as built (see requestUrl)
    QByteArray body;               // exact bytes; empty gives Content-Length: 0
    HeaderList headers;            // in the order they go on the wire
    bool followRedirects = false;  // repeat the POST at the new location (GET after 303)
};

// POSTs the request and writes the body of a success (2xx) reply into sink as
// it arrives; the body of any other reply never reaches it. Throws
// jx::Exception naming the URL when the connection fails, the reply is not a
// success (its status line is the message) or the sink refuses bytes.
void postRequest(const HttpRequest& request, QIODevice& sink);

// As above, collecting the reply body.
QByteArray postRequest(const HttpRequest& request);

} // namespace jx::exchange
