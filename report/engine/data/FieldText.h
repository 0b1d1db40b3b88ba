#pragma once
// Text conversions of the numeric fields. Blanks around a number are
// allowed; anything else that is not a number throws jx::Exception.
#include <QString>

namespace jx::data {

// A whole decimal number in the 32-bit range.
qint32 integerFromText(QStringView text);
qint32 integerFromText(QByteArrayView utf8);
// A finite decimal number, point as decimal separator, exponent allowed.
double floatFromText(QStringView text);
double floatFromText(QByteArrayView utf8);
// Shortest text of up to 15 significant digits ("0.1", "12", "1E20").
QString floatToText(double value);

} // namespace jx::data
