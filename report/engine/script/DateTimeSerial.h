#pragma once
// Date-time values as serial numbers: whole days since 1899-12-30 plus the
// fraction of the day, the form report scripts compute with (Date + 1).
#include <QDateTime>

namespace jx::script {

struct DateTimeParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, msec = 0;
    int dayOfWeek = 7; // 1 = Sunday .. 7 = Saturday
};

double encodeDateTime(const QDate& date, const QTime& time);
double toSerial(const QDateTime& dateTime);
DateTimeParts decodeSerial(double serial);
QDateTime fromSerial(double serial);

} // namespace jx::script
