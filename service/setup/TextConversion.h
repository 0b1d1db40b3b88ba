#pragma once
// The text rules the set-up and the program entry share.
#include <QString>
#include <cstdint>

namespace jx::service {

// Removes leading and trailing blanks and control characters (every code
// unit up to U+0020).
QString TrimText(const QString& text);

// A decimal integer with an optional sign and nothing else around it; throws
// jx::Exception "'<text>' is not a valid integer value" otherwise, also when
// the number does not fit 32 bits.
std::int32_t StrToInt(const QString& text);

} // namespace jx::service
