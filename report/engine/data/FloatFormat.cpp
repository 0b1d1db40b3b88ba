#include "report/engine/data/FloatFormat.h"

#include "report/engine/data/FieldText.h"
#include "report/engine/format/FormatFloat.h"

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
    // Only plain digit pictures are display formats of fields; the engine's
    // picture formatter writes them.
    Pattern p;
    if (!std::isfinite(value) || !parsePattern(format, p)) return floatToText(value);
    return jx::format::FormatFloat(format, value, jx::format::NumberFormatSettings{});
}

} // namespace jx::data
