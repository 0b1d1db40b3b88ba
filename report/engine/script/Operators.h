#pragma once
// The operators of the script language on values. Numbers mix as integers
// while both sides are integers (falling back to double on overflow); text
// joins with '+'; text meeting a number is read as a number; null spreads
// through arithmetic and reads as '' when joined to text. Sets join with '+',
// take away with '-' and meet with '*'. Failures throw
// jx::Exception; callers add the position.
#include "report/engine/script/Value.h"

namespace jx::script {

enum class BinaryOp : quint8 {
    Add, Subtract, Multiply, Divide, IntDivide, Modulo,
    And, Or, Xor, Shl, Shr,
    Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, In,
};

QString operatorText(BinaryOp op);

Value applyBinary(BinaryOp op, const Value& a, const Value& b);
Value negate(const Value& v);
Value logicalNot(const Value& v);

// x in [a, b, c]: x equals one of the elements of a set or array; against an
// integer of flags (fsBold in Memo1.Font.Style) the flag bits are all set.
bool isElementOf(const Value& element, const Value& container);

// -1, 0 or 1; null sorts before everything and equals only null.
int compareValues(const Value& a, const Value& b);
bool valuesEqual(const Value& a, const Value& b);

} // namespace jx::script
