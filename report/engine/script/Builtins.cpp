#include "report/engine/script/Builtins.h"

#include "platform/core/Exception.h"
#include "report/engine/script/DateTimeSerial.h"
#include "report/engine/script/DateTimeText.h"
#include "report/engine/script/NumberText.h"
#include "report/engine/script/Program.h"
#include "report/engine/script/ScriptHost.h"

#include <QHash>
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

Value IntToStr(Runtime&, const Value* a, int) { return QString::number(a[0].toInt()); }
Value FloatToStr(Runtime&, const Value* a, int) { return floatToStr(a[0].toDouble()); }

Value StrToInt(Runtime&, const Value* a, int) {
    const QString s = text(a[0]);
    if (auto i = parseInteger(s)) return *i;
    throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(s));
}

Value StrToIntDef(Runtime&, const Value* a, int) {
    if (auto i = parseInteger(text(a[0]))) return *i;
    return a[1].toInt();
}

Value StrToFloat(Runtime&, const Value* a, int) {
    const QString s = text(a[0]);
    if (auto d = parseFloat(s)) return *d;
    throw Exception(QStringLiteral("'%1' is not a valid floating point value").arg(s));
}

Value FormatFloat(Runtime&, const Value* a, int) { return formatFloat(text(a[0]), a[1].toDouble()); }
Value FormatDateTime(Runtime&, const Value* a, int) { return formatDateTime(text(a[0]), a[1].toDateTime()); }
Value DateToStr(Runtime&, const Value* a, int) { return dateToStr(a[0].toDateTime()); }
Value TimeToStr(Runtime&, const Value* a, int) { return timeToStr(a[0].toDateTime()); }
Value DateTimeToStr(Runtime&, const Value* a, int) { return dateTimeToStr(a[0].toDateTime()); }

Value StrToDate(Runtime&, const Value* a, int) {
    const QString s = text(a[0]);
    if (auto d = parseDateTime(s)) return Value::dateTime(*d);
    throw Exception(QStringLiteral("'%1' is not a valid date").arg(s));
}

// Copy(s, index[, count]): index counts from 1; out-of-range parts are cut off.
Value Copy(Runtime&, const Value* a, int n) {
    const QString s = text(a[0]);
    qint64 index = a[1].toInt();
    qint64 count = n > 2 ? a[2].toInt() : s.size();
    if (index < 1) index = 1;
    if (index > s.size() || count <= 0) return QString();
    return s.mid(qsizetype(index - 1), qsizetype(std::min<qint64>(count, s.size())));
}

Value Pos(Runtime&, const Value* a, int) {
    const QString sub = text(a[0]);
    if (sub.isEmpty()) return qint64(0);
    return qint64(text(a[1]).indexOf(sub) + 1);
}

Value Length(Runtime&, const Value* a, int) { return qint64(text(a[0]).size()); }
Value Trim(Runtime&, const Value* a, int) { return trimRight(trimLeft(text(a[0]))); }
Value TrimLeft(Runtime&, const Value* a, int) { return trimLeft(text(a[0])); }
Value TrimRight(Runtime&, const Value* a, int) { return trimRight(text(a[0])); }
Value UpperCase(Runtime&, const Value* a, int) { return text(a[0]).toUpper(); }
Value LowerCase(Runtime&, const Value* a, int) { return text(a[0]).toLower(); }

Value StringReplaceAll(Runtime&, const Value* a, int) {
    QString s = text(a[0]);
    const QString from = text(a[1]);
    if (from.isEmpty()) return s;
    return s.replace(from, text(a[2]));
}

Value Date(Runtime& rt, const Value*, int) {
    return Value::dateTime(encodeDateTime(host(rt).currentDateTime().date(), QTime(0, 0)));
}
Value Time(Runtime& rt, const Value*, int) {
    return Value::dateTime(encodeDateTime(QDate(1899, 12, 30), host(rt).currentDateTime().time()));
}
Value Now(Runtime& rt, const Value*, int) { return Value::dateTime(host(rt).currentDateTime()); }

Value EncodeDate(Runtime&, const Value* a, int) {
    const QDate d(int(a[0].toInt()), int(a[1].toInt()), int(a[2].toInt()));
    if (!d.isValid()) throw Exception(QStringLiteral("Invalid argument to date encode"));
    return Value::dateTime(encodeDateTime(d, QTime(0, 0)));
}

Value YearOf(Runtime&, const Value* a, int) { return qint64(decodeSerial(a[0].toDateTime()).year); }
Value MonthOf(Runtime&, const Value* a, int) { return qint64(decodeSerial(a[0].toDateTime()).month); }
Value DayOf(Runtime&, const Value* a, int) { return qint64(decodeSerial(a[0].toDateTime()).day); }
Value DayOfWeek(Runtime&, const Value* a, int) { return qint64(decodeSerial(a[0].toDateTime()).dayOfWeek); }

qint64 checkedRound(double d, double r) {
    if (!std::isfinite(r) || std::fabs(r) >= 9.2233720368547758e18)
        throw Exception(QStringLiteral("Could not convert %1 to Integer").arg(floatToStr(d)));
    return qint64(r);
}

// Round: halves go to the even neighbour.
Value Round(Runtime&, const Value* a, int) {
    if (a[0].type() == ValueType::Integer) return a[0];
    const double d = a[0].toDouble();
    return checkedRound(d, std::nearbyint(d));
}
Value Trunc(Runtime&, const Value* a, int) {
    if (a[0].type() == ValueType::Integer) return a[0];
    const double d = a[0].toDouble();
    return checkedRound(d, std::trunc(d));
}
Value Int(Runtime&, const Value* a, int) { return std::trunc(a[0].toDouble()); }
Value Frac(Runtime&, const Value* a, int) {
    const double d = a[0].toDouble();
    return d - std::trunc(d);
}
Value Abs(Runtime&, const Value* a, int) {
    if (a[0].type() == ValueType::Integer && a[0].asInt() != std::numeric_limits<qint64>::min())
        return a[0].asInt() < 0 ? -a[0].asInt() : a[0].asInt();
    return std::fabs(a[0].toDouble());
}
Value Sqrt(Runtime&, const Value* a, int) {
    const double d = a[0].toDouble();
    if (d < 0) throw Exception(QStringLiteral("Invalid floating point operation"));
    return std::sqrt(d);
}

Value Chr(Runtime&, const Value* a, int) {
    const qint64 code = a[0].toInt();
    if (code < 0 || code > 0x10FFFF) throw Exception(QStringLiteral("Invalid character code %1").arg(code));
    const char32_t c = char32_t(code);
    return QString::fromUcs4(&c, 1);
}

Value Ord(Runtime&, const Value* a, int) {
    if (a[0].type() == ValueType::Boolean) return qint64(a[0].asBool() ? 1 : 0);
    if (a[0].type() == ValueType::Integer) return a[0];
    const QString s = text(a[0]);
    if (s.isEmpty()) throw Exception(QStringLiteral("Ord of an empty string"));
    return qint64(s.at(0).unicode());
}

Value VarToStr(Runtime&, const Value* a, int) { return a[0].toString(); }
Value VarIsNull(Runtime&, const Value* a, int) { return a[0].isNull(); }

Value ShowMessage(Runtime& rt, const Value* a, int) {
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
Value Get(Runtime& rt, const Value* a, int) { return rt.host->variableValue(variableSlot(rt, a[0])); }
Value Set(Runtime& rt, const Value* a, int) {
    rt.host->setVariableValue(variableSlot(rt, a[0]), a[1]);
    return {};
}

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
};

} // namespace

const Builtin* findBuiltin(const QString& name) {
    static const QHash<QString, const Builtin*> index = [] {
        QHash<QString, const Builtin*> h;
        for (const Builtin& b : kBuiltins) h.insert(nameKey(QString::fromLatin1(b.name)), &b);
        return h;
    }();
    return index.value(nameKey(name));
}

} // namespace jx::script
