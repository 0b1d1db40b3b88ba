#pragma once
// Request texts reach the service log, the protocol log and boxes on screen;
// the headers a page passes on to the web server (cookies, tokens) must not.
#include <QString>

namespace jx::service {

inline const QString kMaskedValue = QStringLiteral("***");

// The request text with every value inside a "headers" member (any depth,
// name compared without case) replaced by "***", except the header names
// themselves. A JSON text with something to mask comes back re-serialised
// (members in their order); any other JSON text comes back unchanged. A text
// that is not JSON has its "value" entries after a "headers" mention masked.
QString MaskRequestText(const QString& text);

} // namespace jx::service
