#pragma once
// Reading a print request: the JSON text, its two required members, and the
// ASCII-only case folding the protocol compares with.
#include "report/request/PrintRequestJson.h"

#include <QString>

namespace jx::service {

// Requests are parsed by jx::ParsePrintRequest (report/request).
using jx::ParsePrintRequest;
using jx::RequestJson;

// The text of the named member (exact name): a string as it is, null as
// empty, anything else as its JSON text. Not trimmed. Throws
// "未传递 <name> 参数" when the member is absent (also when `json` is no
// object) and "未传递有效的 <name> 参数" when its text is empty.
QString ReadRequiredParam(const RequestJson& json, const QString& name);

// A-Z folded to a-z; every other character as it is.
QString FoldAsciiLower(const QString& text);
// FoldAsciiLower(text) == lower, without making the folded copy.
bool EqualsFoldedAscii(QStringView text, QStringView lower);

} // namespace jx::service
