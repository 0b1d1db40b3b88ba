#pragma once
// The engine's picture formatting of numbers (FormatFloat) and its plain
// number text (FloatToStr), written with the separators of `settings`.
//
// FormatFloat pictures: up to three sections "positive;negative;zero" (an
// empty section falls back to the first; a negative section writes no sign of
// its own); "0" a digit that is always written; "#" a digit written only when
// significant; the first "." places the decimal separator; any "," groups the
// integer digits by three; "E+0" / "E-0" (or "e") scientific notation with at
// least as many exponent digits as zeros, "+" also signing positive
// exponents; '...' and "..." literal text; every other character is copied.
// Rounding is half away from zero. An empty picture gives FloatToStr.
#include "report/engine/format/NumberFormatSettings.h"

#include <QString>

namespace jx::format {

QString FormatFloat(const QString& format, double value, const NumberFormatSettings& settings);

// General format with `precision` significant digits: fixed-point, or
// scientific ("1.5E-7", "1E20") when the integer part needs more than
// `precision` digits or the value is below 0.00001.
QString FloatToStrGeneral(double value, int precision, const NumberFormatSettings& settings);

// General format with 15 significant digits.
QString FloatToStr(double value, const NumberFormatSettings& settings);

} // namespace jx::format
