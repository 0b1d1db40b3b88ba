#pragma once
// Amounts in Chinese capital numerals, for the numeric display codes "cn"
// (money text, 壹仟贰佰叁拾肆元伍角) and "ccn" (digit by digit, 壹贰叁肆伍零).
// Keeps no state; safe on any thread.
#include <QString>

namespace jx::format {

// AsMoney true: money text; beyond nine integer places (or not a number)
// "数字太大(大于十亿)". AsMoney false: the digits of the value rounded to two
// decimals, sign and decimal point left out.
QString ChineseAmountText(double Value, bool AsMoney);

} // namespace jx::format
