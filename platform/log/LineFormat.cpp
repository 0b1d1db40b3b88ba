#include "platform/log/LineFormat.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace jx::log {

namespace {

// UTF-8 of the text as Qt writes it, a lone surrogate as U+FFFD. Log texts
// are short and mostly ASCII with a few Chinese letters: a plain loop costs
// a fraction of a converter's call per line.
char* appendUtf8(char* out, QStringView text) {
    const char16_t* units = text.utf16();
    const qsizetype count = text.size();
    for (qsizetype i = 0; i < count; ++i) {
        char32_t c = units[i];
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
            continue;
        }
        if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
                *out++ = static_cast<char>(0xF0 | (c >> 18));
                *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (c & 0x3F));
                continue;
            }
            c = 0xFFFD;
        }
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

} // namespace

void LineFormat::useSecond(long long seconds) {
    if (seconds == second_) return;
    second_ = seconds;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    const int length = std::snprintf(stamp_, sizeof stamp_, "%04d-%02d-%02d %02d:%02d:%02d.", local.tm_year + 1900,
                                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    stampLength_ = length > 0 ? static_cast<std::size_t>(length) : 0;
    day_ = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int LineFormat::dayOf(Time time) {
    useSecond(std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count());
    return day_;
}

void LineFormat::append(std::string& out, Time time, Level level, QStringView text) {
    const auto whole = std::chrono::floor<std::chrono::seconds>(time);
    useSecond(whole.time_since_epoch().count());
    const int ms = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(time - whole).count());
    // The stamp and level in one piece, then the text: few calls per line.
    char head[96];
    std::memcpy(head, stamp_, stampLength_);
    char* at = head + stampLength_;
    *at++ = static_cast<char>('0' + ms / 100);
    *at++ = static_cast<char>('0' + ms / 10 % 10);
    *at++ = static_cast<char>('0' + ms % 10);
    *at++ = ' ';
    *at++ = '[';
    const char* name = levelNameText(level);
    const std::size_t nameLength = std::strlen(name);
    std::memcpy(at, name, nameLength);
    at += nameLength;
    *at++ = ']';
    *at++ = ' ';
    const std::size_t start = out.size();
    const std::size_t headLength = static_cast<std::size_t>(at - head);
    // At most three bytes a UTF-16 unit, and the line feed.
    out.resize(start + headLength + 3 * static_cast<std::size_t>(text.size()) + 1);
    char* const line = out.data() + start;
    std::memcpy(line, head, headLength);
    char* end = line + headLength;
    end = appendUtf8(end, text);
    *end++ = '\n';
    out.resize(static_cast<std::size_t>(end - out.data()));
}

} // namespace jx::log
