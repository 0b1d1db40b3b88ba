#include "report/engine/format/FormatFloat.h"

#include "report/engine/format/DecimalDigits.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace jx::format {

namespace {

struct Token {
    enum Kind { Zero, Hash, Point, Literal, Exponent } kind;
    QString text;       // Literal: the text; Exponent: the letter
    int expDigits = 0;  // Exponent: least number of digits
    bool expPlus = false;
};

struct Picture {
    std::vector<Token> tokens;
    bool grouping = false;
    bool scientific = false;
    int integerSlots = 0;
    int fractionSlots = 0;
    int minInteger = 0;  // placeholders from the first "0" to the decimal point
    int minFraction = 0; // placeholders up to the last "0" after it
};

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

std::vector<QString> splitSections(const QString& format) {
    std::vector<QString> sections(1);
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == u';') {
            if (sections.size() == 3) break;
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

void addLiteral(Picture& p, const QString& text) {
    if (!p.tokens.empty() && p.tokens.back().kind == Token::Literal)
        p.tokens.back().text += text;
    else
        p.tokens.push_back({Token::Literal, text});
}

Picture parsePicture(const QString& section) {
    Picture p;
    bool afterPoint = false;
    const qsizetype n = section.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = section[i];
        if (isQuote(c)) {
            const qsizetype close = section.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? n : close;
            addLiteral(p, section.mid(i + 1, end - i - 1));
            i = end;
        } else if (p.scientific) {
            addLiteral(p, QString(c));
        } else if (c == u'0' || c == u'#') {
            p.tokens.push_back({c == u'0' ? Token::Zero : Token::Hash, {}});
            if (afterPoint) {
                ++p.fractionSlots;
                if (c == u'0') p.minFraction = p.fractionSlots;
            } else {
                ++p.integerSlots;
                if (c == u'0' && p.minInteger == 0) p.minInteger = 1;
                else if (p.minInteger > 0) ++p.minInteger;
            }
        } else if (c == u'.') {
            if (!afterPoint) p.tokens.push_back({Token::Point, {}});
            afterPoint = true;
        } else if (c == u',') {
            p.grouping = true;
        } else if ((c == u'E' || c == u'e') && i + 2 < n && (section[i + 1] == u'+' || section[i + 1] == u'-')
                   && section[i + 2] == u'0') {
            Token t{Token::Exponent, QString(c)};
            t.expPlus = section[i + 1] == u'+';
            qsizetype j = i + 2;
            while (j < n && section[j] == u'0') ++j;
            t.expDigits = static_cast<int>(j - (i + 2));
            p.tokens.push_back(t);
            p.scientific = true;
            i = j - 1;
        } else {
            addLiteral(p, QString(c));
        }
    }
    return p;
}

void stripTrailingZeros(std::string& digits, int keep) {
    while (static_cast<int>(digits.size()) > keep && digits.back() == '0') digits.pop_back();
}

// Writes the picture with the given digits; the integer digits fill the
// integer placeholders from the right, the first placeholder taking any
// surplus, and the fraction digits fill the fraction placeholders.
QString render(const Picture& p, const std::string& integer, const std::string& fraction, int exponent,
               const NumberFormatSettings& settings) {
    const int slotCount = p.integerSlots;
    const int length = static_cast<int>(integer.size());
    std::vector<int> take(static_cast<size_t>(slotCount), 1);
    if (slotCount > 0) {
        if (length >= slotCount) {
            take[0] = length - slotCount + 1;
        } else {
            for (int i = 0; i < slotCount - length; ++i) take[static_cast<size_t>(i)] = 0;
        }
    }

    QString out;
    int pos = 0;
    const bool grouping = p.grouping && !p.scientific;
    auto emitInteger = [&](int count) {
        for (int k = 0; k < count && pos < length; ++k) {
            if (grouping && pos > 0 && (length - pos) % 3 == 0) out += settings.ThousandSeparator;
            out += QChar::fromLatin1(integer[static_cast<size_t>(pos++)]);
        }
    };

    bool afterPoint = false;
    int slot = 0;
    size_t fractionSlot = 0;
    for (const Token& t : p.tokens) {
        switch (t.kind) {
        case Token::Literal:
            out += t.text;
            break;
        case Token::Zero:
        case Token::Hash:
            if (afterPoint) {
                if (fractionSlot < fraction.size()) out += QChar::fromLatin1(fraction[fractionSlot]);
                ++fractionSlot;
            } else {
                emitInteger(take[static_cast<size_t>(slot++)]);
            }
            break;
        case Token::Point:
            if (slotCount == 0) emitInteger(length);
            if (!fraction.empty()) out += settings.DecimalSeparator;
            afterPoint = true;
            break;
        case Token::Exponent: {
            if (slotCount == 0 && !afterPoint) emitInteger(length);
            out += t.text;
            if (exponent < 0) out += u'-';
            else if (t.expPlus) out += u'+';
            out += QString::number(std::abs(exponent)).rightJustified(t.expDigits, u'0');
            break;
        }
        }
    }
    return out;
}

bool hasNonZero(const std::string& a, const std::string& b) {
    return a.find_first_not_of('0') != std::string::npos || b.find_first_not_of('0') != std::string::npos;
}

QString formatWithPicture(const Picture& p, double magnitude, bool negative, const NumberFormatSettings& settings) {
    std::string integer;
    std::string fraction;
    int exponent = 0;
    if (p.scientific) {
        const int integerDigits = std::max(p.integerSlots, 1);
        const detail::DecimalDigits d = detail::roundSignificant(magnitude, integerDigits + p.fractionSlots);
        integer = d.digits.substr(0, static_cast<size_t>(integerDigits));
        fraction = d.digits.substr(static_cast<size_t>(integerDigits));
        if (magnitude != 0) exponent = d.exponent - integerDigits;
    } else {
        const detail::FixedDigits f = detail::roundFixed(magnitude, p.fractionSlots);
        integer = f.integer == "0" ? std::string() : f.integer;
        if (static_cast<int>(integer.size()) < p.minInteger)
            integer.insert(integer.begin(), static_cast<size_t>(p.minInteger) - integer.size(), '0');
        fraction = f.fraction;
    }
    stripTrailingZeros(fraction, p.minFraction);

    QString out = render(p, integer, fraction, exponent, settings);
    // A value that shows only zeros carries no sign.
    if (negative && hasNonZero(integer, fraction)) out.prepend(u'-');
    return out;
}

QString nonFiniteText(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

} // namespace

QString FormatFloat(const QString& format, double value, const NumberFormatSettings& settings) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    const std::vector<QString> sections = splitSections(format);
    if (sections[0].isEmpty()) return FloatToStr(value, settings);

    const bool negative = value < 0;
    if (negative && sections.size() > 1 && !sections[1].isEmpty())
        return formatWithPicture(parsePicture(sections[1]), -value, false, settings);
    if (value == 0 && sections.size() > 2 && !sections[2].isEmpty())
        return formatWithPicture(parsePicture(sections[2]), 0, false, settings);
    return formatWithPicture(parsePicture(sections[0]), std::fabs(value), negative, settings);
}

QString FloatToStrGeneral(double value, int precision, const NumberFormatSettings& settings) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    if (value == 0) return QStringLiteral("0");
    precision = std::clamp(precision, 1, 18);

    detail::DecimalDigits d = detail::roundSignificant(value, precision);
    stripTrailingZeros(d.digits, 1);
    const int exponent = d.exponent; // digits before the decimal point
    QString out = value < 0 ? QStringLiteral("-") : QString();

    if (exponent > precision || std::fabs(value) < 1e-5) {
        out += QChar::fromLatin1(d.digits[0]);
        if (d.digits.size() > 1) out += settings.DecimalSeparator + QString::fromLatin1(d.digits.substr(1));
        out += u'E';
        if (exponent - 1 < 0) out += u'-';
        out += QString::number(std::abs(exponent - 1));
    } else if (exponent <= 0) {
        out += QChar(u'0') + settings.DecimalSeparator + QString(-exponent, u'0') + QString::fromLatin1(d.digits);
    } else {
        std::string integer = d.digits.substr(0, std::min(d.digits.size(), static_cast<size_t>(exponent)));
        integer.resize(static_cast<size_t>(exponent), '0');
        out += QString::fromLatin1(integer);
        if (d.digits.size() > static_cast<size_t>(exponent))
            out += settings.DecimalSeparator + QString::fromLatin1(d.digits.substr(static_cast<size_t>(exponent)));
    }
    return out;
}

QString FloatToStr(double value, const NumberFormatSettings& settings) {
    return FloatToStrGeneral(value, 15, settings);
}

} // namespace jx::format
