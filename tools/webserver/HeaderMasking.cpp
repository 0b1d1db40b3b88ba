#include "tools/webserver/HeaderMasking.h"

#include <algorithm>
#include <cctype>

namespace jx::tools {

namespace {

constexpr const char* kMask = "***";

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// "a=1; b=2" -> "a=***; b=***"; Set-Cookie attributes after the first pair
// (Path, Expires...) are no secrets and stay.
std::string maskCookies(const std::string& value, bool firstPairOnly) {
    std::string result;
    std::size_t start = 0;
    bool first = true;
    while (start <= value.size()) {
        const std::size_t end = std::min(value.find(';', start), value.size());
        const std::string part = trimmed(value.substr(start, end - start));
        if (!part.empty()) {
            if (!result.empty()) result += "; ";
            const std::size_t equals = part.find('=');
            if (equals == std::string::npos || (firstPairOnly && !first)) result += part;
            else result += part.substr(0, equals + 1) + kMask;
            first = false;
        }
        start = end + 1;
    }
    return result;
}

// "Basic dXNlcjpwYXNz" -> "Basic ***": the scheme tells what came.
std::string maskCredentials(const std::string& value) {
    const std::string text = trimmed(value);
    const std::size_t blank = text.find(' ');
    if (blank == std::string::npos) return kMask;
    return text.substr(0, blank) + ' ' + kMask;
}

} // namespace

std::string MaskedHeaderValue(const std::string& name, const std::string& value) {
    const std::string key = lower(name);
    if (key == "cookie") return maskCookies(value, false);
    if (key == "set-cookie") return maskCookies(value, true);
    if (key == "authorization" || key == "proxy-authorization") return maskCredentials(value);
    return value;
}

} // namespace jx::tools
