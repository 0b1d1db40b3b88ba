#include "report/engine/script/DateTimeSerial.h"

#include <cmath>

namespace jx::script {
namespace {

constexpr qint64 kEpochJulianDay = 2415019; // 1899-12-30
constexpr qint64 kMsPerDay = 86400000;

} // namespace

double encodeDateTime(const QDate& date, const QTime& time) {
    const double days = date.isValid() ? double(date.toJulianDay() - kEpochJulianDay) : 0.0;
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / double(kMsPerDay) : 0.0;
    // Before the epoch the fraction still counts forward within its day.
    return days < 0 ? days - fraction : days + fraction;
}

double toSerial(const QDateTime& dateTime) { return encodeDateTime(dateTime.date(), dateTime.time()); }

DateTimeParts decodeSerial(double serial) {
    qint64 days;
    qint64 ms;
    if (serial >= 0) {
        const qint64 total = std::llround(serial * double(kMsPerDay));
        days = total / kMsPerDay;
        ms = total % kMsPerDay;
    } else {
        days = static_cast<qint64>(std::trunc(serial));
        ms = std::min<qint64>(std::llround(std::fabs(serial - double(days)) * double(kMsPerDay)), kMsPerDay - 1);
    }
    const QDate date = QDate::fromJulianDay(days + kEpochJulianDay);
    DateTimeParts p;
    p.year = date.year();
    p.month = date.month();
    p.day = date.day();
    p.dayOfWeek = date.dayOfWeek() % 7 + 1; // Qt: Monday = 1 .. Sunday = 7
    p.hour = int(ms / 3600000);
    p.minute = int(ms / 60000 % 60);
    p.second = int(ms / 1000 % 60);
    p.msec = int(ms % 1000);
    return p;
}

QDateTime fromSerial(double serial) {
    const DateTimeParts p = decodeSerial(serial);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
}

} // namespace jx::script
