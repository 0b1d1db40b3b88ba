#include "report/engine/format/DecimalDigits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace jx::format::detail {

namespace {

// Adds one unit in the last place; "999" becomes "1000".
void incrementDigits(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Keeps the first `keep` digits of d (padding with zeros), rounding half away
// from zero on the first digit dropped. keep may be zero or negative.
std::string keepDigits(const DecimalDigits& d, int keep) {
    const int size = static_cast<int>(d.digits.size());
    std::string kept;
    bool roundUp = false;
    if (keep <= 0) {
        roundUp = keep == 0 && size > 0 && d.digits[0] >= '5';
    } else {
        kept = d.digits.substr(0, static_cast<size_t>(std::min(keep, size)));
        kept.resize(static_cast<size_t>(keep), '0');
        roundUp = keep < size && d.digits[static_cast<size_t>(keep)] >= '5';
    }
    if (roundUp) incrementDigits(kept);
    return kept;
}

} // namespace

DecimalDigits decimalDigitsOf(double value) {
    DecimalDigits d;
    d.negative = std::signbit(value) && value != 0;
    const double magnitude = std::fabs(value);
    if (magnitude == 0) return d;

    const int precision = magnitude < 1e15 ? 15 : 17;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, magnitude);
    // buffer: d.ddd...e[+-]XX
    const std::string text(buffer);
    const size_t e = text.find('e');
    d.digits = text.substr(0, 1) + text.substr(2, e - 2);
    d.exponent = std::atoi(text.c_str() + e + 1) + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

bool FixedDigits::isZero() const {
    return integer.find_first_not_of('0') == std::string::npos
        && fraction.find_first_not_of('0') == std::string::npos;
}

FixedDigits roundFixed(double value, int decimals) {
    const DecimalDigits d = decimalDigitsOf(value);
    std::string all = d.digits.empty() ? std::string() : keepDigits(d, d.exponent + decimals);
    if (all.size() < static_cast<size_t>(decimals) + 1)
        all.insert(all.begin(), static_cast<size_t>(decimals) + 1 - all.size(), '0');

    FixedDigits f;
    f.negative = d.negative;
    f.fraction = all.substr(all.size() - static_cast<size_t>(decimals));
    f.integer = all.substr(0, all.size() - static_cast<size_t>(decimals));
    const size_t first = f.integer.find_first_not_of('0');
    f.integer = first == std::string::npos ? "0" : f.integer.substr(first);
    return f;
}

DecimalDigits roundSignificant(double value, int count) {
    DecimalDigits d = decimalDigitsOf(value);
    if (d.digits.empty()) {
        d.digits.assign(static_cast<size_t>(count), '0');
        d.exponent = 0;
        return d;
    }
    std::string kept = keepDigits(d, count);
    if (kept.size() > static_cast<size_t>(count)) { // carried into a new place
        kept.pop_back();
        ++d.exponent;
    }
    d.digits = kept;
    return d;
}

} // namespace jx::format::detail
