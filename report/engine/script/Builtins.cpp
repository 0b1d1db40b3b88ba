#include "report/engine/script/Builtins.h"

#include "platform/core/Exception.h"
#include "report/engine/script/DateTimeSerial.h"
#include "report/engine/script/DateTimeText.h"
#include "report/engine/script/FormatText.h"
#include "report/engine/script/MaskText.h"
#include "report/engine/script/NumberText.h"
#include "report/engine/script/Operators.h"
#include "report/engine/script/Program.h"
#include "report/engine/script/ScriptHost.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace jx::script {
namespace {

ScriptHost& host(Runtime& rt) {
    if (!rt.host) throw Exception(QStringLiteral("No report is attached to the script"));
    return *rt.host;
}

QString text(const Value& v) { return v.type() == ValueType::String ? v.asString() : v.toString(); }

QString trimLeft(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i].unicode() <= u' ') ++i;
    return s.mid(i);
}

QString trimRight(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].unicode() <= u' ') --n;
    return s.left(n);
}

Value IntToStr(Runtime&, Value* a, int) { return QString::number(a[0].toInt()); }
Value FloatToStr(Runtime&, Value* a, int) { return floatToStr(a[0].toDouble()); }

Value StrToInt(Runtime&, Value* a, int) {
    const QString s = text(a[0]);
    if (auto i = parseInteger(s)) return *i;
    throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(s));
}

Value StrToIntDef(Runtime&, Value* a, int) {
    if (auto i = parseInteger(text(a[0]))) return *i;
    return a[1].toInt();
}

Value StrToFloat(Runtime&, Value* a, int) {
    const QString s = text(a[0]);
    if (auto d = parseFloat(s)) return *d;
    throw Exception(QStringLiteral("'%1' is not a valid floating point value").arg(s));
}

Value FormatFloat(Runtime&, Value* a, int) { return formatFloat(text(a[0]), a[1].toDouble()); }
Value FormatDateTime(Runtime&, Value* a, int) { return formatDateTime(text(a[0]), a[1].toDateTime()); }
Value DateToStr(Runtime&, Value* a, int) { return dateToStr(a[0].toDateTime()); }
Value TimeToStr(Runtime&, Value* a, int) { return timeToStr(a[0].toDateTime()); }
Value DateTimeToStr(Runtime&, Value* a, int) { return dateTimeToStr(a[0].toDateTime()); }

Value StrToDate(Runtime&, Value* a, int) {
    const QString s = text(a[0]);
    if (auto d = parseDateTime(s)) return Value::dateTime(*d);
    throw Exception(QStringLiteral("'%1' is not a valid date").arg(s));
}

// Copy(s, index[, count]): index counts from 1; out-of-range parts are cut off.
Value Copy(Runtime&, Value* a, int n) {
    const QString s = text(a[0]);
    qint64 index = a[1].toInt();
    qint64 count = n > 2 ? a[2].toInt() : s.size();
    if (index < 1) index = 1;
    if (index > s.size() || count <= 0) return QString();
    return s.mid(qsizetype(index - 1), qsizetype(std::min<qint64>(count, s.size())));
}

Value Pos(Runtime&, Value* a, int) {
    const QString sub = text(a[0]);
    if (sub.isEmpty()) return qint64(0);
    return qint64(text(a[1]).indexOf(sub) + 1);
}

Value Length(Runtime&, Value* a, int) {
    if (const ValueList* list = a[0].list()) return qint64(list->items.size());
    return qint64(text(a[0]).size());
}
Value Trim(Runtime&, Value* a, int) { return trimRight(trimLeft(text(a[0]))); }
Value TrimLeft(Runtime&, Value* a, int) { return trimLeft(text(a[0])); }
Value TrimRight(Runtime&, Value* a, int) { return trimRight(text(a[0])); }
Value UpperCase(Runtime&, Value* a, int) { return text(a[0]).toUpper(); }
Value LowerCase(Runtime&, Value* a, int) { return text(a[0]).toLower(); }

Value StringReplaceAll(Runtime&, Value* a, int) {
    QString s = text(a[0]);
    const QString from = text(a[1]);
    if (from.isEmpty()) return s;
    return s.replace(from, text(a[2]));
}

Value Date(Runtime& rt, Value*, int) {
    return Value::dateTime(encodeDateTime(host(rt).currentDateTime().date(), QTime(0, 0)));
}
Value Time(Runtime& rt, Value*, int) {
    return Value::dateTime(encodeDateTime(QDate(1899, 12, 30), host(rt).currentDateTime().time()));
}
Value Now(Runtime& rt, Value*, int) { return Value::dateTime(host(rt).currentDateTime()); }

Value EncodeDate(Runtime&, Value* a, int) {
    const QDate d(int(a[0].toInt()), int(a[1].toInt()), int(a[2].toInt()));
    if (!d.isValid()) throw Exception(QStringLiteral("Invalid argument to date encode"));
    return Value::dateTime(encodeDateTime(d, QTime(0, 0)));
}

Value YearOf(Runtime&, Value* a, int) { return qint64(decodeSerial(a[0].toDateTime()).year); }
Value MonthOf(Runtime&, Value* a, int) { return qint64(decodeSerial(a[0].toDateTime()).month); }
Value DayOf(Runtime&, Value* a, int) { return qint64(decodeSerial(a[0].toDateTime()).day); }
Value DayOfWeek(Runtime&, Value* a, int) { return qint64(decodeSerial(a[0].toDateTime()).dayOfWeek); }

qint64 checkedRound(double d, double r) {
    if (!std::isfinite(r) || std::fabs(r) >= 9.2233720368547758e18)
        throw Exception(QStringLiteral("Could not convert %1 to Integer").arg(floatToStr(d)));
    return qint64(r);
}

// Round: halves go to the even neighbour.
Value Round(Runtime&, Value* a, int) {
    if (a[0].type() == ValueType::Integer) return a[0];
    const double d = a[0].toDouble();
    return checkedRound(d, std::nearbyint(d));
}
Value Trunc(Runtime&, Value* a, int) {
    if (a[0].type() == ValueType::Integer) return a[0];
    const double d = a[0].toDouble();
    return checkedRound(d, std::trunc(d));
}
Value Int(Runtime&, Value* a, int) { return std::trunc(a[0].toDouble()); }
Value Frac(Runtime&, Value* a, int) {
    const double d = a[0].toDouble();
    return d - std::trunc(d);
}
Value Abs(Runtime&, Value* a, int) {
    if (a[0].type() == ValueType::Integer && a[0].asInt() != std::numeric_limits<qint64>::min())
        return a[0].asInt() < 0 ? -a[0].asInt() : a[0].asInt();
    return std::fabs(a[0].toDouble());
}
Value Sqrt(Runtime&, Value* a, int) {
    const double d = a[0].toDouble();
    if (d < 0) throw Exception(QStringLiteral("Invalid floating point operation"));
    return std::sqrt(d);
}

Value Chr(Runtime&, Value* a, int) {
    const qint64 code = a[0].toInt();
    if (code < 0 || code > 0x10FFFF) throw Exception(QStringLiteral("Invalid character code %1").arg(code));
    const char32_t c = char32_t(code);
    return QString::fromUcs4(&c, 1);
}

Value Ord(Runtime&, Value* a, int) {
    if (a[0].type() == ValueType::Boolean) return qint64(a[0].asBool() ? 1 : 0);
    if (a[0].type() == ValueType::Integer) return a[0];
    const QString s = text(a[0]);
    if (s.isEmpty()) throw Exception(QStringLiteral("Ord of an empty string"));
    return qint64(s.at(0).unicode());
}

Value VarToStr(Runtime&, Value* a, int) { return a[0].toString(); }
Value VarIsNull(Runtime&, Value* a, int) { return a[0].isNull(); }

Value ShowMessage(Runtime& rt, Value* a, int) {
    host(rt).showMessage(text(a[0]));
    return {};
}

// Report variables by name: Get('Name'), Set('Name', value).
int variableSlot(Runtime& rt, const Value& name) {
    const QString n = text(name);
    const int slot = host(rt).variableSlot(n);
    if (slot < 0) throw Exception(QStringLiteral("Unknown variable '%1'").arg(n));
    return slot;
}
Value Get(Runtime& rt, Value* a, int) { return rt.host->variableValue(variableSlot(rt, a[0])); }
Value Set(Runtime& rt, Value* a, int) {
    rt.host->setVariableValue(variableSlot(rt, a[0]), a[1]);
    return {};
}


// ---- text ----

std::vector<Value> listOf(const Value& v) {
    if (const ValueList* list = v.list()) return list->items;
    if (v.isNull()) return {};
    return {v};
}

Value Format(Runtime&, Value* a, int) { return formatText(text(a[0]), listOf(a[1])); }
Value FormatMaskText(Runtime&, Value* a, int) { return formatMaskText(text(a[0]), text(a[1])); }

// Delete(var s, index, count), Insert(sub, var s, index): index counts from 1.
Value Delete(Runtime&, Value* a, int) {
    QString s = text(a[0]);
    const qint64 index = a[1].toInt(), count = a[2].toInt();
    if (index >= 1 && index <= s.size() && count > 0) s.remove(qsizetype(index - 1), qsizetype(std::min<qint64>(count, s.size())));
    a[0] = s;
    return {};
}

Value Insert(Runtime&, Value* a, int) {
    QString s = text(a[1]);
    const qint64 index = std::clamp<qint64>(a[2].toInt(), 1, s.size() + 1);
    s.insert(qsizetype(index - 1), text(a[0]));
    a[1] = s;
    return {};
}

// StringReplace(s, old, new, flags): rfReplaceAll, rfIgnoreCase.
constexpr qint64 kReplaceAll = 1, kIgnoreCase = 2;

Value StringReplace(Runtime&, Value* a, int) {
    QString s = text(a[0]);
    const QString from = text(a[1]), to = text(a[2]);
    const qint64 flags = a[3].toInt();
    if (from.isEmpty()) return s;
    const Qt::CaseSensitivity cs = flags & kIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (flags & kReplaceAll) return s.replace(from, to, cs);
    const qsizetype at = s.indexOf(from, 0, cs);
    if (at >= 0) s.replace(at, from.size(), to);
    return s;
}

// NameCase('jOHN smith') = 'John Smith'.
Value NameCase(Runtime&, Value* a, int) {
    QString s = text(a[0]).toLower();
    bool start = true;
    for (QChar& c : s) {
        if (start && c.isLetter()) c = c.toUpper();
        start = !c.isLetter();
    }
    return s;
}

Value CompareText(Runtime&, Value* a, int) { return qint64(QString::compare(text(a[0]), text(a[1]), Qt::CaseInsensitive)); }
Value CompareStr(Runtime&, Value* a, int) { return qint64(QString::compare(text(a[0]), text(a[1]), Qt::CaseSensitive)); }
Value SameText(Runtime&, Value* a, int) { return QString::compare(text(a[0]), text(a[1]), Qt::CaseInsensitive) == 0; }
Value QuotedStr(Runtime&, Value* a, int) {
    QString s = text(a[0]);
    return u'\'' + s.replace(u'\'', QLatin1String("''")) + u'\'';
}
Value DupeString(Runtime&, Value* a, int) {
    const qint64 count = a[1].toInt();
    const QString s = text(a[0]);
    if (count <= 0) return QString();
    if (count * s.size() > 64 * 1024 * 1024) throw Exception(QStringLiteral("DupeString: the result would be too long"));
    return s.repeated(qsizetype(count));
}
Value IntToHex(Runtime&, Value* a, int) { return QString::number(a[0].toInt(), 16).toUpper().rightJustified(int(std::clamp<qint64>(a[1].toInt(), 0, 64)), u'0'); }
Value StrToFloatDef(Runtime&, Value* a, int) {
    if (auto d = parseFloat(text(a[0]))) return *d;
    return a[1].toDouble();
}

Value ValidInt(Runtime&, Value* a, int) { return parseInteger(text(a[0])).has_value(); }
Value ValidFloat(Runtime&, Value* a, int) {
    const QString s = text(a[0]);
    return parseFloat(s).has_value() || parseInteger(s).has_value();
}
Value ValidDate(Runtime&, Value* a, int) { return parseDateTime(text(a[0])).has_value(); }

// ---- numbers ----

Value Max(Runtime&, Value* a, int) { return compareValues(a[0], a[1]) >= 0 ? a[0] : a[1]; }
Value Min(Runtime&, Value* a, int) { return compareValues(a[0], a[1]) <= 0 ? a[0] : a[1]; }
Value Power(Runtime&, Value* a, int) { return std::pow(a[0].toDouble(), a[1].toDouble()); }
Value Exp(Runtime&, Value* a, int) { return std::exp(a[0].toDouble()); }
Value Ln(Runtime&, Value* a, int) {
    const double d = a[0].toDouble();
    if (d <= 0) throw Exception(QStringLiteral("Invalid floating point operation"));
    return std::log(d);
}
Value Sin(Runtime&, Value* a, int) { return std::sin(a[0].toDouble()); }
Value Cos(Runtime&, Value* a, int) { return std::cos(a[0].toDouble()); }
Value ArcTan(Runtime&, Value* a, int) { return std::atan(a[0].toDouble()); }
Value Pi(Runtime&, Value*, int) { return M_PI; }

// ---- dates ----

bool leapYear(qint64 year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

Value IsLeapYear(Runtime&, Value* a, int) { return leapYear(a[0].toInt()); }
Value DaysInMonth(Runtime&, Value* a, int n) {
    // DaysInMonth(date); DaysInMonth(year, month) as the engine's list has it,
    // and DaysInAMonth(year, month).
    qint64 year, month;
    if (n == 1) {
        const DateTimeParts parts = decodeSerial(a[0].toDateTime());
        year = parts.year;
        month = parts.month;
    } else {
        year = a[0].toInt();
        month = a[1].toInt();
    }
    if (month < 1 || month > 12) throw Exception(QStringLiteral("Invalid month %1").arg(month));
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return qint64(month == 2 && leapYear(year) ? 29 : kDays[month - 1]);
}

Value DecodeDate(Runtime&, Value* a, int) {
    const DateTimeParts parts = decodeSerial(a[0].toDateTime());
    a[1] = qint64(parts.year);
    a[2] = qint64(parts.month);
    a[3] = qint64(parts.day);
    return {};
}

Value DecodeTime(Runtime&, Value* a, int) {
    const DateTimeParts parts = decodeSerial(a[0].toDateTime());
    a[1] = qint64(parts.hour);
    a[2] = qint64(parts.minute);
    a[3] = qint64(parts.second);
    a[4] = qint64(parts.msec);
    return {};
}

Value EncodeTime(Runtime&, Value* a, int) {
    const QTime t(int(a[0].toInt()), int(a[1].toInt()), int(a[2].toInt()), int(a[3].toInt()));
    if (!t.isValid()) throw Exception(QStringLiteral("Invalid argument to time encode"));
    return Value::dateTime(encodeDateTime(QDate(1899, 12, 30), t));
}

Value IncMonth(Runtime&, Value* a, int n) {
    const double serial = a[0].toDateTime();
    const QDateTime moved = fromSerial(serial).addMonths(int(n > 1 ? a[1].toInt() : 1));
    return Value::dateTime(encodeDateTime(moved.date(), moved.time()));
}

Value DayOfYear(Runtime&, Value* a, int) {
    const DateTimeParts p = decodeSerial(a[0].toDateTime());
    return qint64(QDate(p.year, p.month, p.day).dayOfYear());
}

Value StrToTime(Runtime&, Value* a, int) {
    const QString s = text(a[0]);
    if (auto d = parseDateTime(s)) return Value::dateTime(*d);
    throw Exception(QStringLiteral("'%1' is not a valid time").arg(s));
}

// ---- arrays ----

// VarArrayCreate([low, high], varType): an array of nulls.
Value VarArrayCreate(Runtime&, Value* a, int) {
    const std::vector<Value> bounds = listOf(a[0]);
    if (bounds.size() != 2) throw Exception(QStringLiteral("VarArrayCreate needs the bounds [low, high]"));
    const qint64 low = bounds[0].toInt(), high = bounds[1].toInt();
    if (high < low - 1 || high - low >= 1'000'000) throw Exception(QStringLiteral("VarArrayCreate: bounds %1..%2 are not usable").arg(low).arg(high));
    return Value::array(std::vector<Value>(size_t(high - low + 1)), low);
}

const ValueList& arrayOf(const Value& v) {
    if (v.type() != ValueType::Array) throw Exception(QStringLiteral("%1 is not an array").arg(v.describe()));
    return *v.list();
}

Value Low(Runtime&, Value* a, int) {
    if (a[0].type() == ValueType::String) return qint64(1);
    return arrayOf(a[0]).low;
}
Value High(Runtime&, Value* a, int) {
    if (a[0].type() == ValueType::String) return qint64(a[0].asString().size());
    const ValueList& list = arrayOf(a[0]);
    return list.low + qint64(list.items.size()) - 1;
}
Value VarIsArray(Runtime&, Value* a, int) { return a[0].type() == ValueType::Array; }

// SetLength(var a, n): a dynamic array (or text) of that length, keeping what fits.
Value SetLength(Runtime&, Value* a, int) {
    const qint64 length = a[1].toInt();
    if (length < 0 || length > 1'000'000) throw Exception(QStringLiteral("SetLength: %1 is not a usable length").arg(length));
    if (a[0].type() == ValueType::String) {
        QString s = a[0].asString();
        s.resize(qsizetype(length), u' ');
        a[0] = s;
        return {};
    }
    if (a[0].type() != ValueType::Array) a[0] = Value::array({});
    ValueList& list = a[0].mutableList();
    list.items.resize(size_t(length), defaultValue(list.elementType));
    return {};
}

// ---- sets ----

// Include(var s, x), Exclude(var s, x): on a set, or on flags held as an integer.
Value Include(Runtime&, Value* a, int) {
    if (a[0].type() == ValueType::Integer) {
        a[0] = a[0].asInt() | a[1].toInt();
        return {};
    }
    std::vector<Value> items = listOf(a[0]);
    if (!isElementOf(a[1], Value::set(items))) items.push_back(a[1]);
    a[0] = Value::set(std::move(items));
    return {};
}

Value Exclude(Runtime&, Value* a, int) {
    if (a[0].type() == ValueType::Integer) {
        a[0] = a[0].asInt() & ~a[1].toInt();
        return {};
    }
    std::vector<Value> items;
    for (const Value& item : listOf(a[0]))
        if (!valuesEqual(item, a[1])) items.push_back(item);
    a[0] = Value::set(std::move(items));
    return {};
}

// ---- small helpers of Pascal and its string units ----

Value Assigned(Runtime&, Value* a, int) { return a[0].type() == ValueType::Object ? a[0].asObject() != nullptr : !a[0].isNull(); }
Value Succ(Runtime&, Value* a, int) { return applyBinary(BinaryOp::Add, a[0], Value(1)); }
Value Pred(Runtime&, Value* a, int) { return applyBinary(BinaryOp::Subtract, a[0], Value(1)); }
Value Odd(Runtime&, Value* a, int) { return (a[0].toInt() & 1) != 0; }
Value Sqr(Runtime&, Value* a, int) { return applyBinary(BinaryOp::Multiply, a[0], a[0]); }
Value BoolToStr(Runtime&, Value* a, int n) {
    const bool b = a[0].toBool();
    if (n > 1 && a[1].toBool()) return b ? QStringLiteral("True") : QStringLiteral("False");
    return b ? QStringLiteral("-1") : QStringLiteral("0");
}
Value LeftStr(Runtime&, Value* a, int) { return text(a[0]).left(qsizetype(std::max<qint64>(0, a[1].toInt()))); }
Value RightStr(Runtime&, Value* a, int) { return text(a[0]).right(qsizetype(std::max<qint64>(0, a[1].toInt()))); }

// ---- failures ----

Value ExceptionMessage(Runtime& rt, Value*, int) { return rt.handledMessage; }

const Builtin kBuiltins[] = {
    {"IntToStr", 1, 1, IntToStr, false},         {"FloatToStr", 1, 1, FloatToStr, false},
    {"StrToInt", 1, 1, StrToInt, false},         {"StrToIntDef", 2, 2, StrToIntDef, false},
    {"StrToFloat", 1, 1, StrToFloat, false},     {"FormatFloat", 2, 2, FormatFloat, false},
    {"FormatDateTime", 2, 2, FormatDateTime, false}, {"DateToStr", 1, 1, DateToStr, false},
    {"TimeToStr", 1, 1, TimeToStr, false},       {"DateTimeToStr", 1, 1, DateTimeToStr, false},
    {"StrToDate", 1, 1, StrToDate, false},       {"StrToDateTime", 1, 1, StrToDate, false},
    {"Copy", 2, 3, Copy, false},                 {"Pos", 2, 2, Pos, false},
    {"Length", 1, 1, Length, false},             {"Trim", 1, 1, Trim, false},
    {"TrimLeft", 1, 1, TrimLeft, false},         {"TrimRight", 1, 1, TrimRight, false},
    {"UpperCase", 1, 1, UpperCase, false},       {"LowerCase", 1, 1, LowerCase, false},
    {"AnsiUpperCase", 1, 1, UpperCase, false},   {"AnsiLowerCase", 1, 1, LowerCase, false},
    {"ReplaceStr", 3, 3, StringReplaceAll, false},
    {"Date", 0, 0, Date, false},                 {"Time", 0, 0, Time, false},
    {"Now", 0, 0, Now, false},                   {"EncodeDate", 3, 3, EncodeDate, false},
    {"YearOf", 1, 1, YearOf, false},             {"MonthOf", 1, 1, MonthOf, false},
    {"DayOf", 1, 1, DayOf, false},               {"DayOfWeek", 1, 1, DayOfWeek, false},
    {"Round", 1, 1, Round, false},               {"Trunc", 1, 1, Trunc, false},
    {"Int", 1, 1, Int, false},                   {"Frac", 1, 1, Frac, false},
    {"Abs", 1, 1, Abs, false},                   {"Sqrt", 1, 1, Sqrt, false},
    {"Chr", 1, 1, Chr, false},                   {"Ord", 1, 1, Ord, false},
    {"VarToStr", 1, 1, VarToStr, false},         {"VarIsNull", 1, 1, VarIsNull, false},
    {"ShowMessage", 1, 1, ShowMessage, true},    {"Get", 1, 1, Get, false},
    {"Set", 2, 2, Set, true},
    {"Format", 2, 2, Format, false},             {"Delete", 3, 3, Delete, true, 0b1},
    {"Insert", 3, 3, Insert, true, 0b10},        {"StringReplace", 4, 4, StringReplace, false},
    {"NameCase", 1, 1, NameCase, false},         {"CompareText", 2, 2, CompareText, false},
    {"CompareStr", 2, 2, CompareStr, false},     {"SameText", 2, 2, SameText, false},
    {"QuotedStr", 1, 1, QuotedStr, false},       {"DupeString", 2, 2, DupeString, false},
    {"IntToHex", 2, 2, IntToHex, false},         {"StrToFloatDef", 2, 2, StrToFloatDef, false},
    {"ValidInt", 1, 1, ValidInt, false},         {"ValidFloat", 1, 1, ValidFloat, false},
    {"ValidDate", 1, 1, ValidDate, false},       {"Max", 2, 2, Max, false},
    {"Min", 2, 2, Min, false},                   {"Power", 2, 2, Power, false},
    {"Exp", 1, 1, Exp, false},                   {"Ln", 1, 1, Ln, false},
    {"Sin", 1, 1, Sin, false},                   {"Cos", 1, 1, Cos, false},
    {"ArcTan", 1, 1, ArcTan, false},             {"Pi", 0, 0, Pi, false},
    {"IsLeapYear", 1, 1, IsLeapYear, false},     {"DaysInMonth", 1, 2, DaysInMonth, false},
    {"DaysInAMonth", 2, 2, DaysInMonth, false},  {"DecodeDate", 4, 4, DecodeDate, true, 0b1110},
    {"DecodeTime", 5, 5, DecodeTime, true, 0b11110}, {"EncodeTime", 4, 4, EncodeTime, false},
    {"IncMonth", 1, 2, IncMonth, false},         {"DayOfYear", 1, 1, DayOfYear, false},
    {"StrToTime", 1, 1, StrToTime, false},       {"VarArrayCreate", 2, 2, VarArrayCreate, false},
    {"VarArrayLowBound", 2, 2, Low, false},      {"VarArrayHighBound", 2, 2, High, false},
    {"Low", 1, 1, Low, false},                   {"High", 1, 1, High, false},
    {"VarIsArray", 1, 1, VarIsArray, false},     {"SetLength", 2, 2, SetLength, true, 0b1},
    {"ExceptionMessage", 0, 0, ExceptionMessage, false}, {"FormatMaskText", 2, 2, FormatMaskText, false},
    {"Include", 2, 2, Include, true, 0b1},        {"Exclude", 2, 2, Exclude, true, 0b1},
    {"Assigned", 1, 1, Assigned, false},         {"VarIsEmpty", 1, 1, VarIsNull, false},
    {"Succ", 1, 1, Succ, false},                 {"Pred", 1, 1, Pred, false},
    {"Odd", 1, 1, Odd, false},                   {"Sqr", 1, 1, Sqr, false},
    {"BoolToStr", 1, 2, BoolToStr, false},       {"LeftStr", 2, 2, LeftStr, false},
    {"RightStr", 2, 2, RightStr, false},         {"MidStr", 3, 3, Copy, false},
    {"AnsiPos", 2, 2, Pos, false},               {"AnsiCompareText", 2, 2, CompareText, false},
    {"AnsiCompareStr", 2, 2, CompareStr, false},
    // The same under the names of the Delphi units' other spellings.
    {"AnsiReplaceStr", 3, 3, StringReplaceAll, false}, {"WideUpperCase", 1, 1, UpperCase, false},
    {"WideLowerCase", 1, 1, LowerCase, false},   {"StrToInt64", 1, 1, StrToInt, false},
    {"StrToInt64Def", 2, 2, StrToIntDef, false}, {"StrToCurr", 1, 1, StrToFloat, false},
    {"StrToCurrDef", 2, 2, StrToFloatDef, false}, {"CurrToStr", 1, 1, FloatToStr, false},
    {"FormatCurr", 2, 2, FormatFloat, false},    {"AnsiMidStr", 3, 3, Copy, false},
    {"AnsiLeftStr", 2, 2, LeftStr, false},       {"AnsiRightStr", 2, 2, RightStr, false},
};

} // namespace

const Builtin* findBuiltin(const QString& name) {
    static const QHash<QString, const Builtin*> index = [] {
        QHash<QString, const Builtin*> h;
        for (const std::span<const Builtin> part : {std::span<const Builtin>(kBuiltins), dateUtilsBuiltins(), sysUtilsBuiltins()})
            for (const Builtin& b : part) h.insert(nameKey(QString::fromLatin1(b.name)), &b);
        return h;
    }();
    return index.value(nameKey(name));
}

} // namespace jx::script
