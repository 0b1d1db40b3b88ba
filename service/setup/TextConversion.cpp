#include "service/setup/TextConversion.h"

#include "platform/core/Exception.h"

namespace jx::service {

namespace {

bool isBlank(QChar c) { return c.unicode() <= 0x20; }

} // namespace

QString TrimText(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

std::int32_t StrToInt(const QString& text) {
    const auto invalid = [&] { return Exception(QStringLiteral("'%1' is not a valid integer value").arg(text)); };
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == text.size()) throw invalid();
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') throw invalid();
        value = value * 10 + (c - u'0');
        if (value > std::int64_t(INT32_MAX) + 1) throw invalid();
    }
    if (negative) value = -value;
    if (value > INT32_MAX || value < INT32_MIN) throw invalid();
    return static_cast<std::int32_t>(value);
}

} // namespace jx::service
