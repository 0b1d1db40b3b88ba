#include "report/engine/script/DateTimeText.h"

#include "report/engine/script/DateTimeSerial.h"
#include "report/engine/script/FormatSettings.h"

#include <QRegularExpression>
#include <cmath>

namespace jx::script {
namespace {

QString padded(int value, int width) { return QString::number(value).rightJustified(width, u'0'); }

bool hasAmPm(const QString& format) {
    return format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
           format.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
           format.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
}

class Formatter {
public:
    explicit Formatter(double serial) : p_(decodeSerial(serial)) {}

    void run(const QString& format, int depth = 0) {
        const bool twelveHour = hasAmPm(format);
        qsizetype i = 0;
        const qsizetype n = format.size();
        auto runLength = [&](QChar c) {
            qsizetype k = i;
            while (k < n && format[k].toLower() == c) ++k;
            return int(k - i);
        };
        while (i < n) {
            const QChar c = format[i];
            const QChar lower = c.toLower();
            if (c == u'"' || c == u'\'') {
                const qsizetype end = format.indexOf(c, i + 1);
                const qsizetype stop = end < 0 ? n : end;
                out += format.mid(i + 1, stop - i - 1);
                i = stop + 1;
                continue;
            }
            if (lower == u'a') {
                const QStringView rest = QStringView(format).mid(i);
                if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
                    const QString text = format.mid(i, 5);
                    out += p_.hour < 12 ? text.left(2) : text.mid(3, 2);
                    i += 5;
                    continue;
                }
                if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
                    out += p_.hour < 12 ? format[i] : format[i + 2];
                    i += 3;
                    continue;
                }
                if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) {
                    out += p_.hour < 12 ? FormatSettings::timeAmString() : FormatSettings::timePmString();
                    i += 4;
                    continue;
                }
            }
            const int count = runLength(lower);
            switch (lower.unicode()) {
            case u'c':
                if (depth < 2) {
                    run(FormatSettings::shortDateFormat(), depth + 1);
                    if (hasTime()) {
                        out += u' ';
                        run(FormatSettings::longTimeFormat(), depth + 1);
                    }
                }
                i += 1;
                afterHour_ = false;
                continue;
            case u'y':
                out += count <= 2 ? padded(p_.year % 100, 2) : padded(p_.year, 4);
                afterHour_ = false;
                break;
            case u'm':
                if (count <= 2 && afterHour_) out += padded(p_.minute, count);
                else if (count <= 2) out += padded(p_.month, count);
                else if (count == 3) out += FormatSettings::shortMonthName(p_.month);
                else out += FormatSettings::longMonthName(p_.month);
                afterHour_ = false;
                break;
            case u'd':
                if (count <= 2) out += padded(p_.day, count);
                else if (count == 3) out += FormatSettings::shortDayName(p_.dayOfWeek);
                else if (count == 4) out += FormatSettings::longDayName(p_.dayOfWeek);
                else if (depth < 2) run(count == 5 ? FormatSettings::shortDateFormat() : FormatSettings::longDateFormat(), depth + 1);
                afterHour_ = false;
                break;
            case u'h': {
                int hour = p_.hour;
                if (twelveHour) {
                    hour %= 12;
                    if (hour == 0) hour = 12;
                }
                out += padded(hour, std::min(count, 2));
                afterHour_ = true;
                break;
            }
            case u'n':
                out += padded(p_.minute, std::min(count, 2));
                afterHour_ = false;
                break;
            case u's':
                out += padded(p_.second, std::min(count, 2));
                afterHour_ = false;
                break;
            case u'z':
                out += count >= 3 ? padded(p_.msec, 3) : QString::number(p_.msec);
                afterHour_ = false;
                break;
            case u't':
                if (depth < 2) run(count == 1 ? FormatSettings::shortTimeFormat() : FormatSettings::longTimeFormat(), depth + 1);
                afterHour_ = false;
                break;
            case u'/':
                out += QString(count, FormatSettings::DateSeparator);
                break;
            case u':':
                out += QString(count, FormatSettings::TimeSeparator);
                break;
            default:
                out += format.mid(i, count);
                break;
            }
            i += count;
        }
    }

    QString out;

private:
    bool hasTime() const { return p_.hour || p_.minute || p_.second || p_.msec; }

    DateTimeParts p_;
    bool afterHour_ = false;
};

} // namespace

QString formatDateTime(const QString& format, double serial) {
    Formatter f(serial);
    f.run(format.isEmpty() ? QStringLiteral("c") : format);
    return f.out;
}

QString dateToStr(double serial) { return formatDateTime(FormatSettings::shortDateFormat(), serial); }
QString timeToStr(double serial) { return formatDateTime(FormatSettings::longTimeFormat(), serial); }

QString dateTimeToStr(double serial) {
    const DateTimeParts p = decodeSerial(serial);
    const bool hasTime = p.hour || p.minute || p.second || p.msec;
    const bool hasDate = std::trunc(serial) != 0;
    if (hasTime && !hasDate) return timeToStr(serial);
    if (!hasTime) return dateToStr(serial);
    return dateToStr(serial) + u' ' + timeToStr(serial);
}

std::optional<double> parseDateTime(QStringView text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?:(\d{4})[-/.](\d{1,2})[-/.](\d{1,2}))?(?:(?:^|\s+|T)(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d{1,3}))?)?)?$)"));
    const QString trimmed = text.trimmed().toString();
    const auto m = pattern.match(trimmed);
    if (!m.hasMatch() || (m.capturedView(1).isEmpty() && m.capturedView(4).isEmpty())) return std::nullopt;
    QDate date(1899, 12, 30);
    if (!m.capturedView(1).isEmpty()) {
        date = QDate(m.capturedView(1).toInt(), m.capturedView(2).toInt(), m.capturedView(3).toInt());
        if (!date.isValid()) return std::nullopt;
    }
    QTime time(0, 0);
    if (!m.capturedView(4).isEmpty()) {
        const QString ms = m.captured(7).leftJustified(3, u'0');
        time = QTime(m.capturedView(4).toInt(), m.capturedView(5).toInt(), m.capturedView(6).toInt(),
                     m.captured(7).isEmpty() ? 0 : ms.toInt());
        if (!time.isValid()) return std::nullopt;
    }
    return encodeDateTime(date, time);
}

} // namespace jx::script
