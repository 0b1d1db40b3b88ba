#include "report/engine/format/ChineseAmountText.h"

#include "report/engine/format/DecimalDigits.h"

#include <cmath>
#include <string>

namespace jx::format {

namespace {

const QChar kCapitalDigits[10] = {u'零', u'壹', u'贰', u'叁', u'肆', u'伍', u'陆', u'柒', u'捌', u'玖'};
// Unit of each integer place counted from the units place; place 0 has none.
const QChar kPlaceUnits[9] = {QChar(), u'拾', u'佰', u'仟', u'万', u'拾', u'佰', u'仟', u'亿'};

constexpr double kMoneyLimit = 999999999.99;
const QChar kZero = u'零';

QChar capital(char digit) { return kCapitalDigits[digit - '0']; }

void chopZero(QString& text) {
    if (text.endsWith(kZero)) text.chop(1);
}

QString digitText(double value) {
    if (!std::isfinite(value)) return {};
    const detail::FixedDigits fixed = detail::roundFixed(value, 2);
    QString text;
    for (char digit : fixed.integer + fixed.fraction) text += capital(digit);
    return text;
}

// Money text of a rounded magnitude below one billion.
QString moneyText(const detail::FixedDigits& fixed) {
    QString text;
    const std::string& integer = fixed.integer;
    const int places = static_cast<int>(integer.size());
    for (int i = 0; i < places; ++i) {
        const char digit = integer[static_cast<size_t>(i)];
        const int place = places - 1 - i;
        if (digit != '0') {
            text += capital(digit);
            if (place > 0) text += kPlaceUnits[place];
        } else if (place == 4) {
            chopZero(text);
            if (!text.endsWith(u'亿')) text += u'万';
        } else if (!text.isEmpty() && !text.endsWith(kZero) && place != 0) {
            text += kZero;
        }
    }
    chopZero(text);
    if (integer != "0") text += u'元';

    const char tenths = fixed.fraction[0];
    const char hundredths = fixed.fraction[1];
    if (tenths != '0') {
        text += capital(tenths);
        text += u'角';
    } else {
        text += kZero;
    }
    if (hundredths != '0') {
        text += capital(hundredths);
        text += u'分';
    } else {
        chopZero(text);
    }
    if (text.startsWith(kZero)) text.remove(0, 1);
    if (tenths == '0' && hundredths == '0' && !text.isEmpty()) text += u'整';
    return text;
}

} // namespace

QString ChineseAmountText(double Value, bool AsMoney) {
    if (!AsMoney) return digitText(Value);

    // Tested on the value as given, before rounding: 999999999.991 is too large.
    // Negative amounts are held to the same limit as positive ones, as the
    // place units stop at 亿.
    if (std::isnan(Value) || Value > kMoneyLimit || Value < -kMoneyLimit)
        return QStringLiteral("数字太大(大于十亿)");

    const detail::FixedDigits fixed = detail::roundFixed(Value, 2);
    // A negative amount is "负" and the text of its magnitude, also between
    // -1 and 0 (-0.5 is 负伍角); one that rounds to 0.00 reads as 0 does.
    if (fixed.negative && !fixed.isZero()) return QStringLiteral("负") + moneyText(fixed);
    return moneyText(fixed);
}

} // namespace jx::format
