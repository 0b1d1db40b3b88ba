#include "report/engine/format/FormatWithNumber.h"

#include "platform/core/Exception.h"
#include "report/engine/format/DecimalDigits.h"
#include "report/engine/format/FormatFloat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace jx::format {

namespace {

[[noreturn]] void invalid(const QString& format) {
    throw jx::Exception(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
}

// Widths and precisions beyond this come from a damaged format, not a report.
constexpr int kLargestWidth = 1024;

std::optional<int> readNumber(const QString& format, qsizetype& i) {
    const qsizetype start = i;
    while (i < format.size() && format[i].isDigit() && format[i].unicode() < 128) ++i;
    if (i == start) return std::nullopt;
    bool ok = false;
    const int value = format.mid(start, i - start).toInt(&ok);
    if (!ok || value > kLargestWidth) invalid(format);
    return value;
}

QString groupDigits(const std::string& integer, const QString& separator) {
    QString out;
    const size_t length = integer.size();
    for (size_t i = 0; i < length; ++i) {
        if (i > 0 && (length - i) % 3 == 0) out += separator;
        out += QChar::fromLatin1(integer[i]);
    }
    return out;
}

QString fixedText(double value, int decimals, bool grouping, const NumberFormatSettings& settings) {
    const detail::FixedDigits f = detail::roundFixed(value, decimals);
    QString out = f.negative && !f.isZero() ? QStringLiteral("-") : QString();
    out += grouping ? groupDigits(f.integer, settings.ThousandSeparator) : QString::fromLatin1(f.integer);
    if (decimals > 0) out += settings.DecimalSeparator + QString::fromLatin1(f.fraction);
    return out;
}

QString scientificText(double value, int digits, const NumberFormatSettings& settings) {
    const detail::DecimalDigits d = detail::roundSignificant(value, digits);
    const int exponent = value == 0 ? 0 : d.exponent - 1;
    QString out = value < 0 ? QStringLiteral("-") : QString();
    out += QChar::fromLatin1(d.digits[0]);
    if (digits > 1) out += settings.DecimalSeparator + QString::fromLatin1(d.digits.substr(1));
    out += exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    out += QString::number(std::abs(exponent)).rightJustified(3, u'0');
    return out;
}

std::int64_t integralValue(double value, const QString& format, bool allowNegative) {
    if (!std::isfinite(value) || value != std::trunc(value) || std::fabs(value) >= 9.2e18
        || (!allowNegative && value < 0))
        invalid(format);
    return static_cast<std::int64_t>(value);
}

QString convert(QChar type, std::optional<int> precision, double value, const QString& format,
                const NumberFormatSettings& settings) {
    switch (type.toLower().unicode()) {
    case u'd':
    case u'u': {
        const std::int64_t n = integralValue(value, format, type.toLower() == u'd');
        QString digits = QString::number(n < 0 ? -n : n);
        if (precision) digits = digits.rightJustified(*precision, u'0');
        return n < 0 ? QChar(u'-') + digits : digits;
    }
    case u'x': {
        QString digits = QString::number(integralValue(value, format, false), 16).toUpper();
        return precision ? digits.rightJustified(*precision, u'0') : digits;
    }
    case u'f':
        return std::isfinite(value) ? fixedText(value, precision.value_or(2), false, settings) : FloatToStr(value, settings);
    case u'n':
        return std::isfinite(value) ? fixedText(value, precision.value_or(2), true, settings) : FloatToStr(value, settings);
    case u'e':
        return std::isfinite(value) ? scientificText(value, std::clamp(precision.value_or(15), 1, 18), settings)
                                    : FloatToStr(value, settings);
    case u'g':
        return FloatToStrGeneral(value, precision.value_or(15), settings);
    default:
        invalid(format);
    }
}

} // namespace

QString FormatWithNumber(const QString& format, double value, const NumberFormatSettings& settings) {
    QString out;
    int argumentsUsed = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            out += format[i];
            continue;
        }
        if (++i >= format.size()) invalid(format);
        if (format[i] == u'%') {
            out += u'%';
            continue;
        }
        std::optional<int> number = readNumber(format, i);
        if (number && i < format.size() && format[i] == u':') {
            if (*number != 0) invalid(format); // only one argument to point at
            argumentsUsed = 0;
            ++i;
            number.reset();
        }
        bool leftAlign = false;
        if (!number && i < format.size() && format[i] == u'-') {
            leftAlign = true;
            ++i;
        }
        const std::optional<int> width = number ? number : readNumber(format, i);
        std::optional<int> precision;
        if (i < format.size() && format[i] == u'.') {
            ++i;
            precision = readNumber(format, i);
            if (!precision) precision = 0;
        }
        if (i >= format.size() || argumentsUsed++ > 0) invalid(format);

        QString text = convert(format[i], precision, value, format, settings);
        if (width && text.size() < *width)
            text = leftAlign ? text.leftJustified(*width, u' ') : text.rightJustified(*width, u' ');
        out += text;
    }
    return out;
}

} // namespace jx::format
