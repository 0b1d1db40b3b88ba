#include "report/engine/format/MemoChineseFormats.h"

#include "report/engine/format/ChineseAmountText.h"
#include "report/engine/format/FormatFloat.h"
#include "report/engine/format/FormatWithNumber.h"
#include "report/engine/format/TextToFloat.h"

#include <exception>
#include <optional>

namespace jx::format {

namespace {

std::optional<double> numberOf(const QVariant& value, const NumberFormatSettings& defaults) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return value.toDouble();
    case QMetaType::QString:
        return TextToFloat(TrimControls(value.toString()), defaults);
    default:
        return std::nullopt;
    }
}

// One pass, so swapped separators ("." and ",") do not run into each other.
QString substituteSeparators(const QString& text, const NumberFormatSettings& from, const QString& decimalSeparator,
                             const QString& thousandSeparator) {
    const bool replaceDecimal = !decimalSeparator.isEmpty() && !from.DecimalSeparator.isEmpty();
    const bool replaceThousand = !thousandSeparator.isEmpty() && !from.ThousandSeparator.isEmpty();
    if (!replaceDecimal && !replaceThousand) return text;
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        if (replaceDecimal && QStringView(text).mid(i).startsWith(from.DecimalSeparator)) {
            out += decimalSeparator;
            i += from.DecimalSeparator.size();
        } else if (replaceThousand && QStringView(text).mid(i).startsWith(from.ThousandSeparator)) {
            out += thousandSeparator;
            i += from.ThousandSeparator.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

QString engineNumericText(const QString& formatStr, double number, const NumberFormatSettings& defaults) {
    if (formatStr.contains(u'%')) return FormatWithNumber(formatStr, number, defaults);
    return FormatFloat(formatStr, number, defaults);
}

} // namespace

QString PlainTextOf(const QVariant& value, const NumberFormatSettings& defaults) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(value.toDouble(), defaults);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

QString FormatNumericWithChineseCodes(const QVariant& value, const QString& formatStr,
                                      const QString& decimalSeparator, const QString& thousandSeparator,
                                      const NumberFormatSettings& defaults) {
    if (!value.isValid() || value.isNull()) return {};
    const std::optional<double> number = numberOf(value, defaults);
    if (!number) return PlainTextOf(value, defaults);

    QString text;
    if (formatStr.contains(QLatin1String("ccn"))) {
        text = ChineseAmountText(*number, false);
    } else if (formatStr.contains(QLatin1String("cn"))) {
        text = ChineseAmountText(*number, true);
    } else {
        try {
            text = engineNumericText(formatStr, *number, defaults);
        } catch (const std::exception&) {
            return PlainTextOf(value, defaults);
        }
    }
    return substituteSeparators(text, defaults, decimalSeparator, thousandSeparator);
}

bool MemoTextHoldsExpressions(const QString& text, const QString& expressionDelimiters) {
    // Asked for every memo on every record: no copy of the delimiters.
    const QStringView delimiters(expressionDelimiters);
    const QStringView opening = delimiters.left(delimiters.indexOf(u','));
    return !opening.isEmpty() && text.contains(opening);
}

QString ConvertPlainMemoText(const QString& text, const QString& formatStr, const NumberFormatSettings& defaults) {
    const bool money = formatStr.compare(QLatin1String("cn"), Qt::CaseInsensitive) == 0;
    const bool digits = formatStr.compare(QLatin1String("ccn"), Qt::CaseInsensitive) == 0;
    if (!money && !digits) return text;
    const std::optional<double> number = TextToFloat(TrimControls(text), defaults);
    if (!number) return text;
    return ChineseAmountText(*number, money);
}

} // namespace jx::format
