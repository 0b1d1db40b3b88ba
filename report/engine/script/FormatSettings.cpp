#include "report/engine/script/FormatSettings.h"

namespace jx::script::FormatSettings {
namespace {

const char16_t* const kMonths[] = {u"一月", u"二月", u"三月", u"四月", u"五月", u"六月",
                                   u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};
const char16_t* const kShortDays[] = {u"周日", u"周一", u"周二", u"周三", u"周四", u"周五", u"周六"};
const char16_t* const kLongDays[] = {u"星期日", u"星期一", u"星期二", u"星期三", u"星期四", u"星期五", u"星期六"};

QString pick(const char16_t* const* table, int count, int index) {
    return index >= 1 && index <= count ? QString::fromUtf16(table[index - 1]) : QString();
}

} // namespace

QString shortMonthName(int month) { return pick(kMonths, 12, month); }
QString longMonthName(int month) { return pick(kMonths, 12, month); }
QString shortDayName(int dayOfWeek) { return pick(kShortDays, 7, dayOfWeek); }
QString longDayName(int dayOfWeek) { return pick(kLongDays, 7, dayOfWeek); }

} // namespace jx::script::FormatSettings
