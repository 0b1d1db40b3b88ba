#pragma once
// Reads a number the way the engine's text-to-float conversion does: an
// optional sign, digits with at most one decimal separator of `settings`,
// an optional exponent ("1.5E3"); no thousands separators, no blanks.
#include "report/engine/format/NumberFormatSettings.h"

#include <QString>
#include <optional>

namespace jx::format {

// Empty when the text is no number or lies beyond the range of a double.
std::optional<double> TextToFloat(const QString& text, const NumberFormatSettings& settings);

// The text without blanks and control characters at either end.
QString TrimControls(const QString& text);

} // namespace jx::format
