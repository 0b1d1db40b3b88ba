#pragma once
// The one reader of print request texts, for every place that parses one:
// the service's request handler, the report document's DataJSON and the
// library's print object. Nesting is capped when the text is read, so no
// later step that walks or writes the JSON (masking, reading a member as
// text, saving) can run out of stack on a hostile text.
#include <QString>
#include <nlohmann/json.hpp>
#include <string_view>

namespace jx {

using RequestJson = nlohmann::ordered_json;

// Arrays and objects inside one another; real requests use four or five.
constexpr int kMaxRequestNesting = 64;

// Parses a request text. A text that is not JSON throws jx::Exception
// "打印请求不是有效的 JSON：" with the reader's reason and position, without
// the piece of text the reader stopped at (it may be a cookie or a token); a
// text nested deeper than kMaxRequestNesting throws before it is read.
RequestJson ParsePrintRequest(const QString& text);
RequestJson ParsePrintRequest(const std::string& utf8);

// The deepest nesting of arrays and objects in a JSON text (brackets inside
// strings do not count). Stops counting once past `limit`.
int JsonNestingDepth(std::string_view utf8, int limit = kMaxRequestNesting);

} // namespace jx
