#pragma once
// The operators of the script language on values. Numbers mix as integers
// while both sides are integers (falling back to double on overflow); text
// joins with '+'; text meeting a number is read as a number; null spreads
// through arithmetic and reads as '' when joined to text. Failures throw
// jx::Exception; callers add the position.
#include "report/engine/script/Value.h"

namespace jx::script {

enum class BinaryOp : quint8 {
    Add, Subtract, Multiply, Divide, IntDivide, Modulo,
    And, Or, Xor, Shl, Shr,
    Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual,
};

QString operatorText(BinaryOp op);

Value applyBinary(BinaryOp op, const Value& a, const Value& b);
Value negate(const Value& v);
Value logicalNot(const Value& v);

// -1, 0 or 1; null sorts before everything and equals only null.
int compareValues(const Value& a, const Value& b);
bool valuesEqual(const Value& a, const Value& b);

} // namespace jx::script
