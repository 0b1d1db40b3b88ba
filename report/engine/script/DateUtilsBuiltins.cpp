// The date functions templates take from the Delphi DateUtils unit: steps
// (IncDay...), spans (DaysBetween...), parts (HourOf...) and bounds
// (StartOfTheMonth...), on day serials.
#include "report/engine/script/Builtins.h"

#include "platform/core/Exception.h"
#include "report/engine/script/DateTimeSerial.h"
#include "report/engine/script/DateTimeText.h"

#include <cmath>

namespace jx::script {
namespace {

constexpr double kHoursPerDay = 24, kMinutesPerDay = 24 * 60, kSecondsPerDay = 24 * 60 * 60;
// Half a millisecond, so that spans computed in floating point are not cut short.
constexpr double kSpanFuzz = 0.5 / (kSecondsPerDay * 1000);

qint64 steps(Value* a, int n) { return n > 1 ? a[1].toInt() : 1; }

Value serial(const QDate& date, const QTime& time) {
    if (!date.isValid()) throw Exception(QStringLiteral("Invalid argument to date encode"));
    return Value::dateTime(encodeDateTime(date, time));
}

QDate dateOf(double serial) {
    const DateTimeParts p = decodeSerial(serial);
    return QDate(p.year, p.month, p.day);
}

Value IncDay(Runtime&, Value* a, int n) { return Value::dateTime(a[0].toDateTime() + double(steps(a, n))); }
Value IncWeek(Runtime&, Value* a, int n) { return Value::dateTime(a[0].toDateTime() + 7.0 * double(steps(a, n))); }
Value IncHour(Runtime&, Value* a, int n) { return Value::dateTime(a[0].toDateTime() + double(steps(a, n)) / kHoursPerDay); }
Value IncMinute(Runtime&, Value* a, int n) { return Value::dateTime(a[0].toDateTime() + double(steps(a, n)) / kMinutesPerDay); }
Value IncSecond(Runtime&, Value* a, int n) { return Value::dateTime(a[0].toDateTime() + double(steps(a, n)) / kSecondsPerDay); }

// A year later or earlier; 29 February goes to the 28th in a common year.
Value IncYear(Runtime&, Value* a, int n) {
    const double s = a[0].toDateTime();
    const QDateTime moved = fromSerial(s).addYears(int(steps(a, n)));
    return serial(moved.date(), moved.time());
}

double span(Value* a) { return std::fabs(a[0].toDateTime() - a[1].toDateTime()) + kSpanFuzz; }

// Whole units between two moments, never negative; months and years by
// their average length, as DateUtils counts them.
Value DaysBetween(Runtime&, Value* a, int) { return qint64(std::trunc(span(a))); }
Value WeeksBetween(Runtime&, Value* a, int) { return qint64(std::trunc(span(a) / 7)); }
Value MonthsBetween(Runtime&, Value* a, int) { return qint64(std::trunc(span(a) / 30.4375)); }
Value YearsBetween(Runtime&, Value* a, int) { return qint64(std::trunc(span(a) / 365.25)); }
Value HoursBetween(Runtime&, Value* a, int) { return qint64(std::trunc(span(a) * kHoursPerDay)); }
Value MinutesBetween(Runtime&, Value* a, int) { return qint64(std::trunc(span(a) * kMinutesPerDay)); }
Value SecondsBetween(Runtime&, Value* a, int) { return qint64(std::trunc(span(a) * kSecondsPerDay)); }

Value DateOf(Runtime&, Value* a, int) { return Value::dateTime(std::trunc(a[0].toDateTime())); }
Value TimeOf(Runtime&, Value* a, int) {
    const double s = a[0].toDateTime();
    return Value::dateTime(std::fabs(s - std::trunc(s)));
}
Value HourOf(Runtime&, Value* a, int) { return qint64(decodeSerial(a[0].toDateTime()).hour); }
Value MinuteOf(Runtime&, Value* a, int) { return qint64(decodeSerial(a[0].toDateTime()).minute); }
Value SecondOf(Runtime&, Value* a, int) { return qint64(decodeSerial(a[0].toDateTime()).second); }
Value MilliSecondOf(Runtime&, Value* a, int) { return qint64(decodeSerial(a[0].toDateTime()).msec); }
// Monday = 1 .. Sunday = 7 (DayOfWeek counts from Sunday).
Value DayOfTheWeek(Runtime&, Value* a, int) { return qint64(dateOf(a[0].toDateTime()).dayOfWeek()); }
Value WeekOf(Runtime&, Value* a, int) { return qint64(dateOf(a[0].toDateTime()).weekNumber()); }

Value StartOfTheMonth(Runtime&, Value* a, int) {
    const QDate d = dateOf(a[0].toDateTime());
    return serial(QDate(d.year(), d.month(), 1), QTime(0, 0));
}
Value EndOfTheMonth(Runtime&, Value* a, int) {
    const QDate d = dateOf(a[0].toDateTime());
    return serial(QDate(d.year(), d.month(), d.daysInMonth()), QTime(23, 59, 59, 999));
}
Value StartOfTheYear(Runtime&, Value* a, int) { return serial(QDate(dateOf(a[0].toDateTime()).year(), 1, 1), QTime(0, 0)); }
Value EndOfTheYear(Runtime&, Value* a, int) {
    return serial(QDate(dateOf(a[0].toDateTime()).year(), 12, 31), QTime(23, 59, 59, 999));
}
Value StartOfTheDay(Runtime&, Value* a, int) { return serial(dateOf(a[0].toDateTime()), QTime(0, 0)); }
Value EndOfTheDay(Runtime&, Value* a, int) { return serial(dateOf(a[0].toDateTime()), QTime(23, 59, 59, 999)); }

Value EncodeDateTime(Runtime&, Value* a, int) {
    const QTime t(int(a[3].toInt()), int(a[4].toInt()), int(a[5].toInt()), int(a[6].toInt()));
    if (!t.isValid()) throw Exception(QStringLiteral("Invalid argument to time encode"));
    return serial(QDate(int(a[0].toInt()), int(a[1].toInt()), int(a[2].toInt())), t);
}

Value StrToDateDef(Runtime&, Value* a, int) {
    if (auto d = parseDateTime(a[0].toString())) return Value::dateTime(*d);
    return Value::dateTime(a[1].toDateTime());
}

// TryStrToDate(s, var d): False leaves d as it was.
Value TryStrToDate(Runtime&, Value* a, int) {
    const auto d = parseDateTime(a[0].toString());
    if (d) a[1] = Value::dateTime(*d);
    return bool(d);
}

const Builtin kDateUtils[] = {
    {"IncDay", 1, 2, IncDay, false},             {"IncWeek", 1, 2, IncWeek, false},
    {"IncYear", 1, 2, IncYear, false},           {"IncHour", 1, 2, IncHour, false},
    {"IncMinute", 1, 2, IncMinute, false},       {"IncSecond", 1, 2, IncSecond, false},
    {"DaysBetween", 2, 2, DaysBetween, false},   {"WeeksBetween", 2, 2, WeeksBetween, false},
    {"MonthsBetween", 2, 2, MonthsBetween, false}, {"YearsBetween", 2, 2, YearsBetween, false},
    {"HoursBetween", 2, 2, HoursBetween, false}, {"MinutesBetween", 2, 2, MinutesBetween, false},
    {"SecondsBetween", 2, 2, SecondsBetween, false}, {"DateOf", 1, 1, DateOf, false},
    {"TimeOf", 1, 1, TimeOf, false},             {"HourOf", 1, 1, HourOf, false},
    {"MinuteOf", 1, 1, MinuteOf, false},         {"SecondOf", 1, 1, SecondOf, false},
    {"MilliSecondOf", 1, 1, MilliSecondOf, false}, {"DayOfTheWeek", 1, 1, DayOfTheWeek, false},
    {"WeekOf", 1, 1, WeekOf, false},             {"WeekOfTheYear", 1, 1, WeekOf, false},
    {"StartOfTheMonth", 1, 1, StartOfTheMonth, false}, {"EndOfTheMonth", 1, 1, EndOfTheMonth, false},
    {"StartOfTheYear", 1, 1, StartOfTheYear, false}, {"EndOfTheYear", 1, 1, EndOfTheYear, false},
    {"StartOfTheDay", 1, 1, StartOfTheDay, false}, {"EndOfTheDay", 1, 1, EndOfTheDay, false},
    {"EncodeDateTime", 7, 7, EncodeDateTime, false}, {"StrToDateDef", 2, 2, StrToDateDef, false},
    {"TryStrToDate", 2, 2, TryStrToDate, false, 0b10},
};

} // namespace

std::span<const Builtin> dateUtilsBuiltins() { return kDateUtils; }

} // namespace jx::script
