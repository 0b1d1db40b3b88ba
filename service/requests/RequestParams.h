#pragma once
// Reading a print request: the JSON text, its two required members, and the
// ASCII-only case folding the protocol compares with.
#include <QString>
#include <nlohmann/json.hpp>

namespace jx::service {

using RequestJson = nlohmann::ordered_json;

// Parses a request text. A text that is not JSON throws jx::Exception with
// the reader's reason and position; the piece of text the reader stopped at
// is left out, since it may be a cookie or a token.
RequestJson ParsePrintRequest(const QString& text);

// The text of the named member (exact name): a string as it is, null as
// empty, anything else as its JSON text. Not trimmed. Throws
// "未传递 <name> 参数" when the member is absent (also when `json` is no
// object) and "未传递有效的 <name> 参数" when its text is empty.
QString ReadRequiredParam(const RequestJson& json, const QString& name);

// A-Z folded to a-z; every other character as it is.
QString FoldAsciiLower(const QString& text);

} // namespace jx::service
