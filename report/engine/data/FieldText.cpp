/*
 * Parses and prints the numbers of numeric fields. Each parser trims blanks, converts with Qt's
 * conversions and throws a jx::Exception that quotes the untrimmed input when the text is not a
 * number or is out of range. The UTF-8 overloads do the same work without going through UTF-16.
 */
#include "report/engine/data/FieldText.h"

#include "platform/core/Exception.h"
#include "report/engine/data/BlankText.h"

#include <cmath>

namespace jx::data {

namespace {

// Blanks are ASCII, so they trim the same from UTF-8 as from UTF-16.
QByteArrayView trimBlanks(QByteArrayView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && quint8(text[begin]) <= 0x20) ++begin;
    while (end > begin && quint8(text[end - 1]) <= 0x20) --end;
    return text.sliced(begin, end - begin);
}

// The text as it appears in a message: long texts are cut short.
QString quoted(const QString& text) {
    // A 70-character text shows as its first 64 characters followed by "...".
    constexpr qsizetype kShown = 64;
    return text.size() <= kShown ? text : text.left(kShown) + QStringLiteral("...");
}

[[noreturn]] void notAnInteger(const QString& text) {
    throw jx::Exception(QStringLiteral("'%1' is not a valid integer value").arg(quoted(text)));
}

[[noreturn]] void notAFloat(const QString& text) {
    throw jx::Exception(QStringLiteral("'%1' is not a valid floating point value").arg(quoted(text)));
}

} // namespace

qint32 integerFromText(QStringView text) {
    bool ok = false;
    // toInt fails rather than wraps on "2147483648", so an overflow also reaches notAnInteger.
    const qint32 value = jx::data::trimBlanks(text).toInt(&ok, 10);
    if (!ok) notAnInteger(text.toString());
    return value;
}

qint32 integerFromText(QByteArrayView utf8) {
    bool ok = false;
    const qint32 value = trimBlanks(utf8).toInt(&ok, 10);
    if (!ok) notAnInteger(QString::fromUtf8(utf8));
    return value;
}

double floatFromText(QStringView text) {
    bool ok = false;
    const double value = jx::data::trimBlanks(text).toDouble(&ok);
    if (!ok || !std::isfinite(value)) notAFloat(text.toString());
    return value;
}

double floatFromText(QByteArrayView utf8) {
    bool ok = false;
    const double value = trimBlanks(utf8).toDouble(&ok);
    if (!ok || !std::isfinite(value)) notAFloat(QString::fromUtf8(utf8));
    return value;
}

// 'G' with 15 digits drops trailing zeros, so 0.1 + 0.2 prints as "0.3".
QString floatToText(double value) { return QString::number(value, 'G', 15); }

} // namespace jx::data
