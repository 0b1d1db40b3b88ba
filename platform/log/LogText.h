#pragma once
// How much of one text a log line holds: request, template and data-set
// texts run to megabytes, and a log line is read by people.
#include <QString>

namespace jx::log {

constexpr qsizetype kMaxLogTextChars = 8192;

// The text as it is when it fits; otherwise its first kMaxLogTextChars
// characters (never half a surrogate pair) followed by
// "…（其余 <n> 字节未记录）", n the UTF-8 size of the rest.
QString CapLogText(const QString& text, qsizetype maxChars = kMaxLogTextChars);

} // namespace jx::log
