#pragma once
// Decimal digits of a double as the number reads, and rounding half away from
// zero on them. Below 1e15 a value is taken to 15 significant digits (all a
// double holds exactly), so 1.005 rounds as the 1.005 it was written as and
// not as its binary neighbour 1.00499999...; from 1e15 on, 17 digits keep the
// value whole. Callers pass finite values only.
#include <string>

namespace jx::format::detail {

// value = 0.<digits> x 10^exponent
struct DecimalDigits {
    bool negative = false;
    std::string digits; // first digit non-zero, no trailing zeros; empty for 0
    int exponent = 0;
};

DecimalDigits decimalDigitsOf(double value);

// Fixed-point text of a value rounded to `decimals` places.
struct FixedDigits {
    bool negative = false;
    std::string integer;  // no leading zeros, "0" when the integer part is 0
    std::string fraction; // exactly `decimals` digits
    bool isZero() const;
};

FixedDigits roundFixed(double value, int decimals);

// The value rounded to `count` significant digits; `digits` holds exactly
// `count` digits (zeros for 0, with exponent 0).
DecimalDigits roundSignificant(double value, int count);

} // namespace jx::format::detail
