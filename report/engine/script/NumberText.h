#pragma once
// Numbers to text and back, with the script language's conventions: general
// float text of 15 significant digits, the picture formats of FormatFloat, and
// strict parsing of integers and floats.
#include <QString>
#include <QStringView>
#include <optional>

namespace jx::script {

// General form: up to 15 significant digits, exponent form below 1E-4 and from 1E15.
QString floatToStr(double value);

// Decimal integer ("-12", "+7") or hexadecimal ("$1F", "0x1F"); blanks around are allowed.
std::optional<qint64> parseInteger(QStringView text);
// "[+|-]digits[.digits][E[+|-]digits]" with '.' as decimal separator; blanks around are allowed.
std::optional<double> parseFloat(QStringView text);

// Picture format: '0' and '#' digit places, '.' decimal point, ',' thousands
// separators, "E+00" exponent, quoted literals, up to three ';'-separated
// sections (positive; negative; zero). Rounds half away from zero.
QString formatFloat(const QString& format, double value);

// Digits of |value| rounded half away from zero to the given number of decimals,
// computed from its 15 significant digits. The integer digits come without
// leading zeros (empty for values below one).
struct RoundedDigits {
    QString integer;
    QString fraction;
    bool isZero() const;
};
RoundedDigits roundDigits(double magnitude, int decimals);

} // namespace jx::script
