#include "interface/lumis/AnswerText.h"

#include "platform/core/Exception.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace jx::jxinterface {

using namespace jx::com;

namespace {

constexpr qint64 kDateEpochJulianDay = 2415019;  // 1899-12-30, day 0 of an automation date

QLocale userLocale() {
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString dateText(DATE value) {
    const QLocale locale = userLocale();
    const double days = std::trunc(value);
    const qint64 ms = std::llround(std::fabs(value - days) * 86400000.0) % 86400000;
    const QDate date = QDate::fromJulianDay(static_cast<qint64>(days) + kDateEpochJulianDay);
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
    // As a date-time text reads: no date part for day 0, no time at midnight.
    if (days == 0 && ms != 0) return locale.toString(time, QLocale::LongFormat);
    if (ms == 0) return locale.toString(date, QLocale::ShortFormat);
    return locale.toString(date, QLocale::ShortFormat) + u' ' + locale.toString(time, QLocale::LongFormat);
}

[[noreturn]] void cannotConvert(const QString& typeName) {
    throw jx::Exception(QStringLiteral("Could not convert variant of type (%1) into type (OleStr)").arg(typeName));
}

} // namespace

QString AnswerText(const Variant& answer) {
    Variant value;
    if (FAILED(VariantCopyInd(value.get(), answer.get()))) cannotConvert(QStringLiteral("Unknown"));
    const VARIANT& v = *value.get();
    switch (v.vt) {
    case VT_EMPTY: return {};
    case VT_NULL: cannotConvert(QStringLiteral("Null"));
    case VT_BSTR: return toQString(v.bstrVal);
    case VT_BOOL: return v.boolVal ? QStringLiteral("True") : QStringLiteral("False");
    case VT_R4: return userLocale().toString(static_cast<double>(v.fltVal), 'g', 7);
    case VT_R8: return userLocale().toString(v.dblVal, 'g', QLocale::FloatingPointShortest);
    case VT_CY: return userLocale().toString(static_cast<double>(v.cyVal.int64) / 10000.0, 'g', QLocale::FloatingPointShortest);
    case VT_DATE: return dateText(v.date);
    default: break;
    }
    // Integers (and whatever else the runtime can render) as plain text.
    Variant text;
    if (FAILED(VariantChangeType(text.get(), value.get(), 0, VT_BSTR))) cannotConvert(QString::number(v.vt));
    return toQString(text.get()->bstrVal);
}

} // namespace jx::jxinterface
