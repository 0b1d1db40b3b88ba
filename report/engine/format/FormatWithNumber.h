#pragma once
// The engine's "%" formatting of one number, as numeric display formats such
// as "%2.2f" or "%g" use it.
//
// Specifiers: "%" [index ":"] ["-"] [width] ["." precision] type, with type
//   d  an integral value, precision = least digits (zero padded)
//   u  a non-negative integral value, as d
//   x  a non-negative integral value in upper-case hexadecimal
//   f  fixed-point, precision = decimals (default 2)
//   n  as f with thousands separators
//   e  scientific, precision = significant digits (default 15), "1.2E+003"
//   g  general (FloatToStrGeneral), precision = significant digits (default 15)
// "%%" writes "%". Width pads with blanks on the left ("-": on the right).
// A specifier that does not fit the number (d with a fraction, s, m, p, a
// second argument, "*") throws jx::Exception, as does a malformed one or a
// width or precision above 1024.
#include "report/engine/format/NumberFormatSettings.h"

#include <QString>

namespace jx::format {

QString FormatWithNumber(const QString& format, double value, const NumberFormatSettings& settings);

} // namespace jx::format
