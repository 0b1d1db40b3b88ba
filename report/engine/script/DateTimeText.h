#pragma once
// Date-time serials to text and back: the picture formats of FormatDateTime
// (yyyy, m, mm, mmm, d, ddd, h, nn, ss, zzz, am/pm, c, t, tt, quoted literals)
// and the default date and time texts.
#include <QString>
#include <QStringView>
#include <optional>

namespace jx::script {

QString formatDateTime(const QString& format, double serial);
QString dateToStr(double serial);
QString timeToStr(double serial);
// The date alone at midnight, the time alone on day 0, otherwise both.
QString dateTimeToStr(double serial);

// "2024/1/5", "2024-01-05", optionally followed by " 9:05[:30[.250]]" (or "T"),
// or a time alone ("9:05", "09:05:30").
std::optional<double> parseDateTime(QStringView text);

} // namespace jx::script
