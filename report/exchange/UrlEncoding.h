#pragma once
// Percent-encodings of the texts that travel in the URLs of the web server's
// services.
#include <QByteArray>
#include <QString>

namespace jx::exchange {

// Form encoding of a query value: letters, digits and @!$'()*-._ stay, a space
// becomes "+", every other character becomes "%XX" for each byte of its UTF-8
// form (upper-case hexadecimal).
QString urlEncode(const QString& text);

// The bytes put on the request line for a URL that the caller built by plain
// concatenation. Everything a URL may hold passes unchanged (percent escapes
// included, so encoded parts are never encoded twice); only what a URL cannot
// carry (spaces, control characters, non-ASCII, "#" and the unsafe signs
// "<>\"\\^`{|}") is percent-encoded, so page parameters appended as they stand
// still reach the server intact.
QByteArray requestUrl(const QString& url);

} // namespace jx::exchange
