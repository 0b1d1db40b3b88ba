#pragma once
// The fixed number and date conventions of the report engine's scripts: those of
// a Chinese (PRC) workstation, so reports look the same on every machine.
#include <QString>

namespace jx::script::FormatSettings {

inline constexpr char16_t DecimalSeparator = u'.';
inline constexpr char16_t ThousandSeparator = u',';
inline constexpr char16_t DateSeparator = u'/';
inline constexpr char16_t TimeSeparator = u':';

inline QString shortDateFormat() { return QStringLiteral("yyyy/m/d"); }
inline QString longDateFormat() { return QStringLiteral("yyyy'年'm'月'd'日'"); }
inline QString shortTimeFormat() { return QStringLiteral("h:nn"); }
inline QString longTimeFormat() { return QStringLiteral("h:nn:ss"); }
inline QString timeAmString() { return QStringLiteral("上午"); }
inline QString timePmString() { return QStringLiteral("下午"); }

QString shortMonthName(int month); // 1..12
QString longMonthName(int month);
QString shortDayName(int dayOfWeek); // 1 = Sunday .. 7 = Saturday
QString longDayName(int dayOfWeek);

} // namespace jx::script::FormatSettings
