#include "report/engine/data/FloatFormat.h"

#include "report/engine/data/FieldText.h"

#include <algorithm>
#include <cmath>

namespace jx::data {

namespace {

struct Pattern {
    int minWhole = 0;     // "0" before the point
    int minDecimals = 0;  // "0" after the point
    int maxDecimals = 0;  // "0" and "#" after the point
    bool thousands = false;
};

bool parsePattern(const QString& format, Pattern& p) {
    bool afterPoint = false;
    for (const QChar c : format) {
        if (c == u'.') {
            if (afterPoint) return false;
            afterPoint = true;
        } else if (c == u'0') {
            if (afterPoint) {
                if (p.maxDecimals != p.minDecimals) return false; // "0" after "#" in the decimals
                ++p.minDecimals;
                ++p.maxDecimals;
            } else {
                ++p.minWhole;
            }
        } else if (c == u'#') {
            if (afterPoint) ++p.maxDecimals;
        } else if (c == u',') {
            if (afterPoint) return false;
            p.thousands = true;
        } else {
            return false;
        }
    }
    return !format.isEmpty();
}

} // namespace

QString formatFloat(const QString& format, double value) {
    Pattern p;
    if (!std::isfinite(value) || !parsePattern(format, p)) return floatToText(value);

    QString text = QString::number(std::fabs(value), 'f', p.maxDecimals);
    qsizetype point = text.indexOf(u'.');
    if (point >= 0) {
        qsizetype end = text.size();
        while (end - point - 1 > p.minDecimals && text.at(end - 1) == u'0') --end;
        if (end - point - 1 == 0) end = point;
        text.truncate(end);
    }
    point = text.indexOf(u'.');
    QString whole = point >= 0 ? text.left(point) : text;
    const QString decimals = point >= 0 ? text.mid(point) : QString();
    if (whole == u"0" && p.minWhole == 0) whole.clear();
    while (whole.size() < p.minWhole) whole.prepend(u'0');
    if (p.thousands) {
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, u',');
    }
    QString result = whole + decimals;
    const bool zero = std::none_of(result.cbegin(), result.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (value < 0 && !zero) result.prepend(u'-');
    return result;
}

} // namespace jx::data
