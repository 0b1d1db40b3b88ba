#pragma once
// The XML envelope of the web server's replies.
#include <QString>

namespace jx::exchange {

// The reply's top-level elements are its document element and, for servers
// that send several, its sibling elements. The first top-level <root> gives
// the result: all character data inside it, nested elements included, joined
// in document order. Without one, the first top-level <errmsg> throws its
// character data as the message. Without either the result is empty.
// A text that is not XML (no element, text outside the elements, broken
// markup) throws the parser's message. Entity declarations are refused and
// nothing is ever loaded from outside.
QString parseReplyEnvelope(const QString& reply);

} // namespace jx::exchange
