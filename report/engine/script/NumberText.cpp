#include "report/engine/script/NumberText.h"

#include "report/engine/format/FormatFloat.h"

#include "report/engine/script/FormatSettings.h"

#include <QList>
#include <cmath>
#include <cstdio>

namespace jx::script {

bool RoundedDigits::isZero() const {
    for (QChar c : integer)
        if (c != u'0') return false;
    for (QChar c : fraction)
        if (c != u'0') return false;
    return true;
}

RoundedDigits roundDigits(double magnitude, int decimals) {
    RoundedDigits out;
    magnitude = std::fabs(magnitude);
    if (magnitude == 0 || !std::isfinite(magnitude)) {
        out.fraction = QString(decimals, u'0');
        return out;
    }
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
    // buffer: d.dddddddddddddde±XX
    QString digits = QStringLiteral("0");
    const char* p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += QLatin1Char(*p);
    const int exponent = std::atoi(p + 1);
    int point = exponent + 2; // digits before the decimal point, counting the leading guard zero
    const int keep = point + decimals;
    if (keep < 0) {
        out.fraction = QString(decimals, u'0');
        return out;
    }
    if (keep < digits.size()) {
        const bool up = digits[keep] >= u'5';
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[i] == u'9') digits[i--] = u'0';
            if (i >= 0) digits[i] = QChar(digits[i].unicode() + 1);
        }
    }
    while (digits.size() < keep) digits += u'0';
    if (point > 0) {
        out.integer = digits.left(point);
        out.fraction = digits.mid(point);
    } else {
        out.fraction = QString(-point, u'0') + digits;
    }
    int lead = 0;
    while (lead < out.integer.size() && out.integer[lead] == u'0') ++lead;
    out.integer.remove(0, lead);
    out.fraction = out.fraction.left(decimals);
    while (out.fraction.size() < decimals) out.fraction += u'0';
    return out;
}

QString floatToStr(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0) return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    const int e = text.indexOf(u'e');
    if (e < 0) return text;
    // "1.5e+20" -> "1.5E20", "1e-05" -> "1E-5"
    QString mantissa = text.left(e);
    QString exponent = text.mid(e + 1);
    const bool negative = exponent.startsWith(u'-');
    if (exponent.startsWith(u'+') || negative) exponent.remove(0, 1);
    while (exponent.size() > 1 && exponent.startsWith(u'0')) exponent.remove(0, 1);
    return mantissa + u'E' + (negative ? QStringLiteral("-") : QString()) + exponent;
}

namespace {

QStringView trimBlanks(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= u' ') ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ') --end;
    return text.mid(begin, end - begin);
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

std::optional<qint64> parseInteger(QStringView text) {
    text = trimBlanks(text);
    if (text.isEmpty()) return std::nullopt;
    bool negative = false;
    if (text[0] == u'+' || text[0] == u'-') {
        negative = text[0] == u'-';
        text = text.mid(1);
    }
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text = text.mid(1);
    } else if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text = text.mid(2);
    }
    if (text.isEmpty()) return std::nullopt;
    quint64 magnitude = 0;
    for (QChar c : text) {
        int digit;
        if (isDigit(c)) digit = c.unicode() - u'0';
        else if (base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f') digit = c.toLower().unicode() - u'a' + 10;
        else return std::nullopt;
        if (magnitude > (quint64(1) << 63) / quint64(base)) return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
        if (magnitude > (quint64(1) << 63)) return std::nullopt;
    }
    if (!negative && magnitude > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
    return negative ? qint64(0 - magnitude) : qint64(magnitude);
}

std::optional<double> parseFloat(QStringView text) {
    text = trimBlanks(text);
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == FormatSettings::DecimalSeparator) {
        ++i;
        while (i < n && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
        qsizetype expDigits = 0;
        while (i < n && isDigit(text[i])) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString formatFloat(const QString& format, double value) {
    // One picture formatter serves the script and the memo views; the script
    // always writes with '.' and ','.
    if (format.isEmpty() || !std::isfinite(value) || std::fabs(value) >= 1e18) return floatToStr(value);
    return jx::format::FormatFloat(format, value, jx::format::NumberFormatSettings{});
}

} // namespace jx::script
