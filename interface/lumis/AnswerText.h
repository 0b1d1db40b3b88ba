#pragma once
// The outside component's answer (as_return) as the text the page gets.
#include "platform/com/Variant.h"

#include <QString>

namespace jx::jxinterface {

// Empty -> empty text; text as it is; integers as decimal digits; real,
// currency and date values and Booleans in their usual form for the user's
// locale. A null value (and any value that has no text) throws jx::Exception
// with the conversion error's message.
QString AnswerText(const com::Variant& answer);

} // namespace jx::jxinterface
