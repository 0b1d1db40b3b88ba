#include "report/engine/format/TextToFloat.h"

#include <charconv>
#include <cmath>
#include <string>

namespace jx::format {

namespace {

bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

std::optional<double> TextToFloat(const QString& text, const NumberFormatSettings& settings) {
    std::string ascii; // the number rewritten for from_chars
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-') ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    auto readDigits = [&] {
        int count = 0;
        while (i < n && isAsciiDigit(text[i])) {
            ascii += static_cast<char>(text[i].unicode());
            ++i;
            ++count;
        }
        return count;
    };
    mantissaDigits += readDigits();
    const QString& separator = settings.DecimalSeparator;
    if (!separator.isEmpty() && text.mid(i, separator.size()) == separator) {
        ascii += '.';
        i += separator.size();
        mantissaDigits += readDigits();
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ascii += 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            ascii += static_cast<char>(text[i].unicode());
            ++i;
        }
        if (readDigits() == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;

    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error != std::errc() || end != ascii.data() + ascii.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

QString TrimControls(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= u' ') ++begin;
    while (end > begin && text[end - 1].unicode() <= u' ') --end;
    return text.mid(begin, end - begin);
}

} // namespace jx::format
