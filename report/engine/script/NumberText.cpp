#include "report/engine/script/NumberText.h"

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

// ---- FormatFloat ----

namespace {

struct Element {
    enum Kind { Literal, IntDigit, Point, FracDigit, Exponent } kind;
    QString text;     // Literal: the text; Exponent: "E" or "e"
    bool zero = false; // digit place '0' (else '#'); Exponent: '+' sign always shown
    int index = 0;     // digit place number; Exponent: minimum digits
};

struct Picture {
    QList<Element> elements;
    int intPlaces = 0;
    int minIntDigits = 0;
    int fracPlaces = 0;
    int minFracDigits = 0;
    bool thousands = false;
    bool scientific = false;
};

QStringList splitSections(const QString& format) {
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

Picture parsePicture(const QString& section) {
    Picture p;
    bool afterPoint = false;
    int firstIntZero = -1;
    auto literal = [&](const QString& text) {
        if (!p.elements.isEmpty() && p.elements.back().kind == Element::Literal) p.elements.back().text += text;
        else p.elements.append({Element::Literal, text});
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = section.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            literal(section.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                if (c == u'0') p.minFracDigits = p.fracPlaces + 1;
                p.elements.append({Element::FracDigit, {}, c == u'0', p.fracPlaces++});
            } else {
                if (c == u'0' && firstIntZero < 0) firstIntZero = p.intPlaces;
                p.elements.append({Element::IntDigit, {}, c == u'0', p.intPlaces++});
            }
        } else if (c == u'.') {
            if (!afterPoint) {
                afterPoint = true;
                p.elements.append(Element{Element::Point, {}, false, 0});
            }
        } else if (c == u',') {
            if (!afterPoint) p.thousands = true;
        } else if ((c == u'E' || c == u'e') && i + 1 < section.size() &&
                   (section[i + 1] == u'+' || section[i + 1] == u'-') && !p.scientific) {
            Element e{Element::Exponent, QString(c), section[i + 1] == u'+', 0};
            i += 2;
            while (i < section.size() && section[i] == u'0') ++e.index, ++i;
            --i;
            p.scientific = true;
            p.elements.append(e);
        } else {
            literal(QString(c));
        }
    }
    p.minIntDigits = firstIntZero < 0 ? 0 : p.intPlaces - firstIntZero;
    return p;
}

struct Rendered {
    QString text;
    bool zero = true;
};

Rendered render(const Picture& p, double magnitude) {
    RoundedDigits digits;
    int exponent = 0;
    if (p.scientific) {
        const int intCount = std::max(p.intPlaces, 1);
        if (magnitude != 0) exponent = int(std::floor(std::log10(magnitude))) - (intCount - 1);
        digits = roundDigits(magnitude / std::pow(10.0, exponent), p.fracPlaces);
        if (digits.integer.size() > intCount) {
            ++exponent;
            digits = roundDigits(magnitude / std::pow(10.0, exponent), p.fracPlaces);
        }
        while (digits.integer.size() < intCount) digits.integer.prepend(u'0');
    } else {
        digits = roundDigits(magnitude, p.fracPlaces);
        while (digits.integer.size() < p.minIntDigits) digits.integer.prepend(u'0');
    }
    QString fraction = digits.fraction;
    while (fraction.size() > p.minFracDigits && fraction.endsWith(u'0')) fraction.chop(1);

    const QString& s = digits.integer;
    const int n = int(s.size());
    Rendered out;
    out.zero = digits.isZero();
    auto appendDigit = [&](int j) {
        out.text += s[j];
        const int rest = n - 1 - j;
        if (p.thousands && !p.scientific && rest > 0 && rest % 3 == 0) out.text += FormatSettings::ThousandSeparator;
    };
    bool integerDone = false;
    auto appendWholeInteger = [&] {
        for (int j = 0; j < n; ++j) appendDigit(j);
        integerDone = true;
    };
    for (const Element& e : p.elements) {
        switch (e.kind) {
        case Element::Literal:
            out.text += e.text;
            break;
        case Element::IntDigit: {
            const int idx = e.index - (p.intPlaces - n);
            if (e.index == 0 && idx > 0) {
                for (int j = 0; j <= idx; ++j) appendDigit(j);
            } else if (idx >= 0) {
                appendDigit(idx);
            }
            integerDone = true;
            break;
        }
        case Element::Point:
            if (!integerDone) appendWholeInteger();
            if (!fraction.isEmpty()) out.text += FormatSettings::DecimalSeparator;
            break;
        case Element::FracDigit:
            if (!integerDone) appendWholeInteger();
            if (e.index < fraction.size()) out.text += fraction[e.index];
            break;
        case Element::Exponent: {
            if (!integerDone) appendWholeInteger();
            out.text += e.text;
            if (exponent < 0) out.text += u'-';
            else if (e.zero) out.text += u'+';
            QString expDigits = QString::number(std::abs(exponent));
            while (expDigits.size() < e.index) expDigits.prepend(u'0');
            out.text += expDigits;
            break;
        }
        }
    }
    return out;
}

} // namespace

QString formatFloat(const QString& format, double value) {
    if (format.isEmpty() || !std::isfinite(value) || std::fabs(value) >= 1e18) return floatToStr(value);
    const QStringList sections = splitSections(format);
    const double magnitude = std::fabs(value);
    const Picture first = parsePicture(sections[0]);
    if (value < 0 && sections.size() >= 2 && !sections[1].isEmpty()) return render(parsePicture(sections[1]), magnitude).text;
    const Rendered main = render(first, magnitude);
    if (main.zero && sections.size() >= 3 && !sections[2].isEmpty()) return render(parsePicture(sections[2]), 0).text;
    if (value < 0 && !main.zero) return u'-' + main.text;
    return main.text;
}

} // namespace jx::script
