#include "report/engine/script/FormatText.h"

#include "platform/core/Exception.h"
#include "report/engine/format/FormatWithNumber.h"

namespace jx::script {
namespace {

constexpr int kMaxWidth = 1024;

[[noreturn]] void invalid(const QString& spec) {
    throw Exception(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(spec));
}

} // namespace

QString formatText(const QString& pattern, const std::vector<Value>& arguments) {
    QString out;
    size_t next = 0;
    const qsizetype n = pattern.size();
    auto argument = [&](const QString& spec) -> const Value& {
        if (next >= arguments.size()) throw Exception(QStringLiteral("No argument for format '%1'").arg(spec));
        return arguments[next++];
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c != u'%') {
            out += c;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        // Read the specifier; '*' takes a width or precision from the arguments.
        const qsizetype start = i++;
        auto number = [&](bool& given) -> int {
            given = false;
            if (i < n && pattern[i] == u'*') {
                ++i;
                given = true;
                const qint64 v = argument(pattern.mid(start, i - start)).toInt();
                if (v < 0 || v > kMaxWidth) invalid(pattern.mid(start, i - start));
                return int(v);
            }
            int v = 0;
            while (i < n && pattern[i].isDigit()) {
                v = v * 10 + pattern[i++].digitValue();
                given = true;
                if (v > kMaxWidth) invalid(pattern.mid(start, i - start));
            }
            return v;
        };
        // [index ":"]
        {
            const qsizetype save = i;
            int index = 0;
            bool digits = false;
            while (i < n && pattern[i].isDigit() && index <= kMaxWidth) {
                index = index * 10 + pattern[i++].digitValue();
                digits = true;
            }
            if (digits && i < n && pattern[i] == u':') {
                next = size_t(index);
                ++i;
            } else {
                i = save;
            }
        }
        bool left = false;
        if (i < n && pattern[i] == u'-') {
            left = true;
            ++i;
        }
        bool hasWidth = false;
        const int width = number(hasWidth);
        bool hasPrecision = false;
        int precision = 0;
        if (i < n && pattern[i] == u'.') {
            ++i;
            precision = number(hasPrecision);
            hasPrecision = true;
        }
        if (i >= n) invalid(pattern.mid(start));
        const QChar type = pattern[i].toLower();
        const QString whole = pattern.mid(start, i - start + 1);
        const Value& value = argument(whole);
        QString text;
        if (type == u's') {
            if (value.type() == ValueType::Object || value.type() == ValueType::Array || value.type() == ValueType::Set) invalid(whole);
            text = value.toString();
            if (hasPrecision && precision < text.size()) text.truncate(precision);
        } else {
            if (!value.isNumeric() && value.type() != ValueType::DateTime) invalid(whole);
            if (type == u'd' || type == u'u' || type == u'x') {
                // Integers are written from their 64 bits, not through a double.
                if (value.type() != ValueType::Integer || (type != u'd' && value.asInt() < 0)) invalid(whole);
                const qint64 v = value.asInt();
                QString digits = type == u'x' ? QString::number(v, 16).toUpper() : QString::number(v < 0 ? -(v + 1) + 1ULL : quint64(v));
                if (hasPrecision && digits.size() < precision) digits = digits.rightJustified(precision, u'0');
                text = v < 0 ? u'-' + digits : digits;
            } else {
                QString one = QStringLiteral("%");
                if (hasPrecision) one += u'.' + QString::number(precision);
                one += type;
                text = format::FormatWithNumber(one, value.toDouble(), format::NumberFormatSettings{});
            }
        }
        if (hasWidth && text.size() < width) text = left ? text.leftJustified(width) : text.rightJustified(width);
        out += text;
    }
    return out;
}

} // namespace jx::script
