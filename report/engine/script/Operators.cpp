#include "report/engine/script/Operators.h"

#include "platform/core/Exception.h"
#include "report/engine/script/NumberText.h"

#include <QObject>
#include <algorithm>
#include <cmath>

namespace jx::script {

QString operatorText(BinaryOp op) {
    static const char* const kText[] = {"+",   "-",  "*",   "/",   "div", "mod", "and", "or", "xor", "shl",
                                        "shr", "=",  "<>",  "<",   ">",   "<=",  ">=",  "in"};
    return QLatin1String(kText[int(op)]);
}

namespace {

[[noreturn]] void incompatible(BinaryOp op, const Value& a, const Value& b) {
    throw Exception(QStringLiteral("Incompatible types for '%1': %2 and %3")
                        .arg(operatorText(op), typeName(a.type()), typeName(b.type())));
}

[[noreturn]] void incomparable(const Value& a, const Value& b) {
    throw Exception(QStringLiteral("Cannot compare %1 with %2").arg(typeName(a.type()), typeName(b.type())));
}

[[noreturn]] void divisionByZero() { throw Exception(QStringLiteral("Division by zero")); }

// A number (Integer or Double) for arithmetic; text is read as a number.
Value numeric(BinaryOp op, const Value& v, const Value& a, const Value& b) {
    switch (v.type()) {
    case ValueType::Integer:
    case ValueType::Double: return v;
    case ValueType::DateTime: return v.asDouble();
    case ValueType::String:
        if (auto i = parseInteger(v.asString())) return *i;
        if (auto d = parseFloat(v.asString())) return *d;
        throw Exception(QStringLiteral("Could not convert '%1' to a number").arg(v.asString()));
    default: incompatible(op, a, b);
    }
}

Value arithmetic(BinaryOp op, const Value& a, const Value& b) {
    // Numbers go straight through; only other kinds are converted into temporaries.
    Value xTemp, yTemp;
    const Value& x = a.isNumeric() ? a : (xTemp = numeric(op, a, a, b));
    const Value& y = b.isNumeric() ? b : (yTemp = numeric(op, b, a, b));
    const bool integers = x.type() == ValueType::Integer && y.type() == ValueType::Integer;
    const bool dateLeft = a.type() == ValueType::DateTime;
    const bool dateRight = b.type() == ValueType::DateTime;
    if (op == BinaryOp::Add || op == BinaryOp::Subtract || op == BinaryOp::Multiply) {
        if (integers) {
            qint64 r;
            const bool overflow = op == BinaryOp::Add        ? __builtin_add_overflow(x.asInt(), y.asInt(), &r)
                                  : op == BinaryOp::Subtract ? __builtin_sub_overflow(x.asInt(), y.asInt(), &r)
                                                             : __builtin_mul_overflow(x.asInt(), y.asInt(), &r);
            if (!overflow) return r;
        }
        const double p = x.toDouble(), q = y.toDouble();
        const double r = op == BinaryOp::Add ? p + q : op == BinaryOp::Subtract ? p - q : p * q;
        // A date moved by days stays a date; the distance between two dates is a number.
        if (op == BinaryOp::Add && (dateLeft || dateRight)) return Value::dateTime(r);
        if (op == BinaryOp::Subtract && dateLeft && !dateRight) return Value::dateTime(r);
        return r;
    }
    if (op == BinaryOp::Divide) {
        const double q = y.toDouble();
        if (q == 0) divisionByZero();
        return x.toDouble() / q;
    }
    // div, mod: integer operations; doubles are rounded first.
    const qint64 p = x.toInt(), q = y.toInt();
    if (q == 0) divisionByZero();
    if (q == -1) return op == BinaryOp::IntDivide ? Value(qint64(0) - p) : Value(qint64(0));
    return op == BinaryOp::IntDivide ? p / q : p % q;
}

// The kind a logical operator works on: Boolean (logical) or Integer (bitwise).
Value logicalOperand(BinaryOp op, const Value& v, const Value& a, const Value& b) {
    if (v.type() == ValueType::Boolean || v.type() == ValueType::Integer) return v;
    if (v.type() == ValueType::String) {
        if (v.asString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (v.asString().compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
        if (auto i = parseInteger(v.asString())) return *i;
    }
    incompatible(op, a, b);
}

Value logical(BinaryOp op, const Value& a, const Value& b) {
    const Value x = logicalOperand(op, a, a, b);
    const Value y = logicalOperand(op, b, a, b);
    if (x.type() != y.type()) incompatible(op, a, b);
    if (x.type() == ValueType::Boolean) {
        const bool p = x.asBool(), q = y.asBool();
        switch (op) {
        case BinaryOp::And: return p && q;
        case BinaryOp::Or: return p || q;
        case BinaryOp::Xor: return p != q;
        default: incompatible(op, a, b);
        }
    }
    const qint64 p = x.asInt(), q = y.asInt();
    switch (op) {
    case BinaryOp::And: return p & q;
    case BinaryOp::Or: return p | q;
    case BinaryOp::Xor: return p ^ q;
    case BinaryOp::Shl: return q < 0 || q > 63 ? qint64(0) : qint64(quint64(p) << q);
    case BinaryOp::Shr: return q < 0 || q > 63 ? qint64(0) : qint64(quint64(p) >> q);
    default: incompatible(op, a, b);
    }
}

int sign(double d) { return d < 0 ? -1 : d > 0 ? 1 : 0; }

bool contains(const std::vector<Value>& items, const Value& v) {
    for (const Value& item : items)
        if (valuesEqual(item, v)) return true;
    return false;
}

// Sets: union, difference, intersection; elements keep their first order.
Value setOperation(BinaryOp op, const Value& a, const Value& b) {
    const std::vector<Value>& x = a.list()->items;
    const std::vector<Value>& y = b.list()->items;
    std::vector<Value> result;
    for (const Value& v : x)
        if ((op == BinaryOp::Add || contains(y, v) == (op == BinaryOp::Multiply)) && !contains(result, v)) result.push_back(v);
    if (op == BinaryOp::Add)
        for (const Value& v : y)
            if (!contains(result, v)) result.push_back(v);
    return Value::set(std::move(result));
}

bool sameElements(const Value& a, const Value& b) {
    for (const Value& v : a.list()->items)
        if (!contains(b.list()->items, v)) return false;
    for (const Value& v : b.list()->items)
        if (!contains(a.list()->items, v)) return false;
    return true;
}

} // namespace

bool isElementOf(const Value& element, const Value& container) {
    if (container.list()) return contains(container.list()->items, element);
    if (container.isNull()) return false;
    if (container.type() == ValueType::Integer || container.type() == ValueType::String) {
        const qint64 flags = container.toInt(), bits = element.toInt();
        return bits != 0 && (flags & bits) == bits;
    }
    throw Exception(QStringLiteral("Incompatible types for 'in': %1 and %2").arg(typeName(element.type()), typeName(container.type())));
}

int compareValues(const Value& a, const Value& b) {
    const ValueType ta = a.type(), tb = b.type();
    if (ta == ValueType::Null || tb == ValueType::Null) return ta == tb ? 0 : ta == ValueType::Null ? -1 : 1;
    if (ta == ValueType::String && tb == ValueType::String) {
        const int c = QString::compare(a.asString(), b.asString(), Qt::CaseSensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (ta == ValueType::Integer && tb == ValueType::Integer)
        return a.asInt() < b.asInt() ? -1 : a.asInt() > b.asInt() ? 1 : 0;
    if (ta == ValueType::Boolean || tb == ValueType::Boolean) {
        if ((ta == ValueType::Boolean || ta == ValueType::String) && (tb == ValueType::Boolean || tb == ValueType::String))
            return int(a.toBool()) - int(b.toBool());
        incomparable(a, b);
    }
    if (ta == ValueType::Object || tb == ValueType::Object || ta == ValueType::Array || tb == ValueType::Array) {
        if (ta == tb) throw Exception(QStringLiteral("%1s can only be compared for equality").arg(typeName(ta)));
        incomparable(a, b);
    }
    if (ta == ValueType::Set || tb == ValueType::Set) {
        if (ta == tb) throw Exception(QStringLiteral("Sets can only be compared for equality"));
        // A set against flags read from a property compares as those flags.
        const qint64 x = a.toInt(), y = b.toInt();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Numbers, dates, and text against either: compared as numbers (dates read from text).
    if (ta == ValueType::DateTime || tb == ValueType::DateTime) return sign(a.toDateTime() - b.toDateTime());
    const Value x = numeric(BinaryOp::Equal, a, a, b);
    const Value y = numeric(BinaryOp::Equal, b, a, b);
    if (x.type() == ValueType::Integer && y.type() == ValueType::Integer)
        return x.asInt() < y.asInt() ? -1 : x.asInt() > y.asInt() ? 1 : 0;
    return sign(x.toDouble() - y.toDouble());
}

bool valuesEqual(const Value& a, const Value& b) {
    if (a.type() == ValueType::Object || b.type() == ValueType::Object) {
        // nil equals a null value and an object reference that is gone.
        const bool x = a.isNull() || (a.type() == ValueType::Object && !a.asObject());
        const bool y = b.isNull() || (b.type() == ValueType::Object && !b.asObject());
        if (x || y) return x == y;
        if (a.type() != b.type()) incomparable(a, b);
        return a.asObject() == b.asObject() && a.memberPath().compare(b.memberPath(), Qt::CaseInsensitive) == 0;
    }
    if (a.type() == ValueType::Set && b.type() == ValueType::Set) return sameElements(a, b);
    if (a.type() == ValueType::Array && b.type() == ValueType::Array)
        return a.list()->low == b.list()->low && a.list()->items.size() == b.list()->items.size() &&
               std::equal(a.list()->items.begin(), a.list()->items.end(), b.list()->items.begin(), valuesEqual);
    return compareValues(a, b) == 0;
}

Value applyBinary(BinaryOp op, const Value& a, const Value& b) {
    if (a.type() == ValueType::Set && b.type() == ValueType::Set &&
        (op == BinaryOp::Add || op == BinaryOp::Subtract || op == BinaryOp::Multiply))
        return setOperation(op, a, b);
    // A set with flags read from a property (Memo1.Font.Style + [fsBold]):
    // the same operations on the flags' bits.
    if (((a.type() == ValueType::Set && b.type() == ValueType::Integer) ||
         (a.type() == ValueType::Integer && b.type() == ValueType::Set)) &&
        (op == BinaryOp::Add || op == BinaryOp::Subtract || op == BinaryOp::Multiply)) {
        const qint64 x = a.toInt(), y = b.toInt();
        return op == BinaryOp::Add ? (x | y) : op == BinaryOp::Subtract ? (x & ~y) : (x & y);
    }
    switch (op) {
    case BinaryOp::Add:
        if (a.type() == ValueType::String && b.type() == ValueType::String) return a.asString() + b.asString();
        if (a.isNull() || b.isNull()) {
            if (a.type() == ValueType::String) return a;
            if (b.type() == ValueType::String) return b;
            return {};
        }
        return arithmetic(op, a, b);
    case BinaryOp::Subtract:
    case BinaryOp::Multiply:
    case BinaryOp::Divide:
    case BinaryOp::IntDivide:
    case BinaryOp::Modulo:
        if (a.isNull() || b.isNull()) return {};
        return arithmetic(op, a, b);
    case BinaryOp::And:
    case BinaryOp::Or:
    case BinaryOp::Xor:
    case BinaryOp::Shl:
    case BinaryOp::Shr:
        if (a.isNull() || b.isNull()) return {};
        return logical(op, a, b);
    case BinaryOp::Equal: return valuesEqual(a, b);
    case BinaryOp::NotEqual: return !valuesEqual(a, b);
    case BinaryOp::Less: return compareValues(a, b) < 0;
    case BinaryOp::Greater: return compareValues(a, b) > 0;
    case BinaryOp::LessEqual: return compareValues(a, b) <= 0;
    case BinaryOp::GreaterEqual: return compareValues(a, b) >= 0;
    case BinaryOp::In: return isElementOf(a, b);
    }
    return {};
}

Value negate(const Value& v) {
    switch (v.type()) {
    case ValueType::Null: return {};
    case ValueType::Integer:
        if (v.asInt() == std::numeric_limits<qint64>::min()) return -double(v.asInt());
        return -v.asInt();
    case ValueType::Double: return -v.asDouble();
    case ValueType::DateTime: return Value::dateTime(-v.asDouble());
    case ValueType::String: return negate(numeric(BinaryOp::Subtract, v, v, v));
    default: throw Exception(QStringLiteral("Incompatible type for unary '-': %1").arg(typeName(v.type())));
    }
}

Value logicalNot(const Value& v) {
    if (v.isNull()) return {};
    const Value x = v.type() == ValueType::String ? logicalOperand(BinaryOp::Xor, v, v, v) : v;
    if (x.type() == ValueType::Boolean) return !x.asBool();
    if (x.type() == ValueType::Integer) return ~x.asInt();
    throw Exception(QStringLiteral("Incompatible type for 'not': %1").arg(typeName(v.type())));
}

} // namespace jx::script
