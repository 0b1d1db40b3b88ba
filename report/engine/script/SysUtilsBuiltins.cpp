// Functions templates take from the Delphi SysUtils, StrUtils, Math, Variants
// and Dialogs units beyond the engine's own list: text searches and tests,
// rounding to a decimal place, more maths, conversions that may fail
// quietly, variant arrays, MessageDlg, and freeing what the script created.
#include "report/engine/script/Builtins.h"

#include "platform/core/Exception.h"
#include "report/engine/script/NumberText.h"
#include "report/engine/script/ScriptHost.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

namespace jx::script {
namespace {

QString text(const Value& v) { return v.type() == ValueType::String ? v.asString() : v.toString(); }

qint64 wholeNumber(double d) {
    if (!std::isfinite(d) || std::fabs(d) >= 9.2233720368547758e18)
        throw Exception(QStringLiteral("Could not convert %1 to Integer").arg(floatToStr(d)));
    return qint64(d);
}

// x scaled by 10^-digits, with the noise of the binary form taken away
// (1.005 * 100 is 100.49999...; as written it is 100.5).
double scaled(double x, qint64 digits, double& factor) {
    if (digits < -20 || digits > 20) throw Exception(QStringLiteral("Rounding digits must lie in -20..20"));
    factor = std::pow(10.0, double(-digits));
    return QString::number(x * factor, 'g', 15).toDouble();
}

// RoundTo(x, -2): to hundredths, halves to the even neighbour.
Value RoundTo(Runtime&, Value* a, int) {
    double factor = 1;
    const double s = scaled(a[0].toDouble(), a[1].toInt(), factor);
    return std::nearbyint(s) / factor;
}

// SimpleRoundTo(x[, -2]): halves away from zero, as money is rounded.
Value SimpleRoundTo(Runtime&, Value* a, int n) {
    double factor = 1;
    const double s = scaled(a[0].toDouble(), n > 1 ? a[1].toInt() : -2, factor);
    return std::round(s) / factor;
}

Value Ceil(Runtime&, Value* a, int) { return wholeNumber(std::ceil(a[0].toDouble())); }
Value Floor(Runtime&, Value* a, int) { return wholeNumber(std::floor(a[0].toDouble())); }
Value Tan(Runtime&, Value* a, int) { return std::tan(a[0].toDouble()); }

double inDomain(double d, double low, double high) {
    if (!(d >= low && d <= high)) throw Exception(QStringLiteral("Invalid floating point operation"));
    return d;
}
Value ArcSin(Runtime&, Value* a, int) { return std::asin(inDomain(a[0].toDouble(), -1, 1)); }
Value ArcCos(Runtime&, Value* a, int) { return std::acos(inDomain(a[0].toDouble(), -1, 1)); }
double positive(double d) {
    if (!(d > 0)) throw Exception(QStringLiteral("Invalid floating point operation"));
    return d;
}
Value Log10(Runtime&, Value* a, int) { return std::log10(positive(a[0].toDouble())); }
Value Log2(Runtime&, Value* a, int) { return std::log2(positive(a[0].toDouble())); }
Value LogN(Runtime&, Value* a, int) { return std::log(positive(a[1].toDouble())) / std::log(positive(a[0].toDouble())); }
Value IntPower(Runtime&, Value* a, int) { return std::pow(a[0].toDouble(), double(a[1].toInt())); }
Value Sign(Runtime&, Value* a, int) {
    const double d = a[0].toDouble();
    return qint64(d > 0 ? 1 : d < 0 ? -1 : 0);
}

// Random: a fraction in [0, 1); Random(n): a whole number in [0, n).
Value Random(Runtime&, Value* a, int n) {
    if (n == 0) return QRandomGenerator::global()->generateDouble();
    const qint64 range = a[0].toInt();
    if (range <= 0) return qint64(0);
    return qint64(QRandomGenerator::global()->bounded(quint64(range)));
}
Value Randomize(Runtime&, Value*, int) { return {}; }

// PosEx(sub, s[, offset]): the place of sub in s from offset on; 0 when absent.
Value PosEx(Runtime&, Value* a, int n) {
    const QString sub = text(a[0]);
    const QString s = text(a[1]);
    const qint64 offset = n > 2 ? a[2].toInt() : 1;
    if (sub.isEmpty() || offset < 1 || offset > s.size()) return qint64(0);
    return qint64(s.indexOf(sub, qsizetype(offset - 1)) + 1);
}

// LastDelimiter(delimiters, s): the place of the last of those characters.
Value LastDelimiter(Runtime&, Value* a, int) {
    const QString delimiters = text(a[0]);
    const QString s = text(a[1]);
    for (qsizetype i = s.size() - 1; i >= 0; --i)
        if (delimiters.contains(s[i])) return qint64(i + 1);
    return qint64(0);
}

Value StringOfChar(Runtime&, Value* a, int) {
    const QString c = text(a[0]);
    const qint64 count = a[1].toInt();
    if (c.isEmpty() || count <= 0) return QString();
    if (count > 64 * 1024 * 1024) throw Exception(QStringLiteral("StringOfChar: the result would be too long"));
    return QString(qsizetype(count), c[0]);
}

Value ReverseString(Runtime&, Value* a, int) {
    QString s = text(a[0]);
    std::reverse(s.begin(), s.end());
    return s;
}

Qt::CaseSensitivity caseOf(bool sensitive) { return sensitive ? Qt::CaseSensitive : Qt::CaseInsensitive; }
template <bool Sensitive>
Value Contains(Runtime&, Value* a, int) { return text(a[0]).contains(text(a[1]), caseOf(Sensitive)); }
template <bool Sensitive>
Value StartsWith(Runtime&, Value* a, int) { return text(a[1]).startsWith(text(a[0]), caseOf(Sensitive)); }
template <bool Sensitive>
Value EndsWith(Runtime&, Value* a, int) { return text(a[1]).endsWith(text(a[0]), caseOf(Sensitive)); }

// ReplaceText(s, from, to): every match, without regard to case.
Value ReplaceText(Runtime&, Value* a, int) {
    QString s = text(a[0]);
    const QString from = text(a[1]);
    if (from.isEmpty()) return s;
    return s.replace(from, text(a[2]), Qt::CaseInsensitive);
}

Value AnsiQuotedStr(Runtime&, Value* a, int) {
    const QString q = text(a[1]);
    if (q.isEmpty()) return text(a[0]);
    QString s = text(a[0]);
    s.replace(q[0], QString(2, q[0]));
    return q[0] + s + q[0];
}

std::optional<bool> parseBool(const QString& s) {
    const QString t = s.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    if (auto d = parseFloat(t)) return *d != 0;
    return std::nullopt;
}
Value StrToBool(Runtime&, Value* a, int) {
    if (auto b = parseBool(text(a[0]))) return *b;
    throw Exception(QStringLiteral("'%1' is not a valid boolean value").arg(text(a[0])));
}
Value StrToBoolDef(Runtime&, Value* a, int) {
    if (auto b = parseBool(text(a[0]))) return *b;
    return a[1].toBool();
}

// TryStrToInt(s, var i), TryStrToFloat(s, var d): False leaves the variable as it was.
Value TryStrToInt(Runtime&, Value* a, int) {
    const auto i = parseInteger(text(a[0]));
    if (i) a[1] = *i;
    return bool(i);
}
Value TryStrToFloat(Runtime&, Value* a, int) {
    const auto d = parseFloat(text(a[0]));
    if (d) a[1] = *d;
    return bool(d);
}

ScriptHost& hostOf(Runtime& rt) {
    if (!rt.host) throw Exception(QStringLiteral("No report is attached to the script"));
    return *rt.host;
}

// MessageDlg(text, mtConfirmation, [mbYes, mbNo], 0) = mrYes
Value MessageDlg(Runtime& rt, Value* a, int) {
    std::vector<qint64> buttons;
    if (const ValueList* items = a[2].list())
        for (const Value& item : items->items) buttons.push_back(item.toInt());
    else
        buttons.push_back(a[2].toInt());
    return hostOf(rt).messageDialog(text(a[0]), a[1].toInt(), buttons);
}

// VarArrayOf([a, b]): an array of those values from 0.
Value VarArrayOf(Runtime&, Value* a, int) {
    const ValueList* items = a[0].list();
    if (!items) return Value::array({a[0]});
    return Value::array(items->items);
}

// RaiseException(message): fails with that message (try..except catches it).
Value RaiseException(Runtime&, Value* a, int) { throw Exception(text(a[0])); }

// FreeAndNil(var list): frees what the script created and leaves nil.
Value FreeAndNil(Runtime& rt, Value* a, int) {
    QObject* object = a[0].type() == ValueType::Object && !a[0].isMember() ? a[0].asObject() : nullptr;
    if (object && !rt.objects.free(object))
        throw Exception(QStringLiteral("%1 was not created by the script and cannot be freed").arg(object->objectName()));
    a[0] = Value::object(nullptr);
    return {};
}

const Builtin kSysUtils[] = {
    {"RoundTo", 2, 2, RoundTo, false},           {"SimpleRoundTo", 1, 2, SimpleRoundTo, false},
    {"Ceil", 1, 1, Ceil, false},                 {"Floor", 1, 1, Floor, false},
    {"Tan", 1, 1, Tan, false},                   {"ArcSin", 1, 1, ArcSin, false},
    {"ArcCos", 1, 1, ArcCos, false},             {"Log10", 1, 1, Log10, false},
    {"Log2", 1, 1, Log2, false},                 {"LogN", 2, 2, LogN, false},
    {"IntPower", 2, 2, IntPower, false},         {"Sign", 1, 1, Sign, false},
    {"Random", 0, 1, Random, false},             {"Randomize", 0, 0, Randomize, true},
    {"PosEx", 2, 3, PosEx, false},               {"LastDelimiter", 2, 2, LastDelimiter, false},
    {"StringOfChar", 2, 2, StringOfChar, false}, {"ReverseString", 1, 1, ReverseString, false},
    {"AnsiReverseString", 1, 1, ReverseString, false},
    {"ContainsText", 2, 2, Contains<false>, false}, {"AnsiContainsText", 2, 2, Contains<false>, false},
    {"ContainsStr", 2, 2, Contains<true>, false}, {"AnsiContainsStr", 2, 2, Contains<true>, false},
    {"StartsText", 2, 2, StartsWith<false>, false}, {"AnsiStartsText", 2, 2, StartsWith<false>, false},
    {"StartsStr", 2, 2, StartsWith<true>, false}, {"AnsiStartsStr", 2, 2, StartsWith<true>, false},
    {"EndsText", 2, 2, EndsWith<false>, false},  {"AnsiEndsText", 2, 2, EndsWith<false>, false},
    {"EndsStr", 2, 2, EndsWith<true>, false},    {"AnsiEndsStr", 2, 2, EndsWith<true>, false},
    {"ReplaceText", 3, 3, ReplaceText, false},   {"AnsiReplaceText", 3, 3, ReplaceText, false},
    {"AnsiQuotedStr", 2, 2, AnsiQuotedStr, false}, {"StrToBool", 1, 1, StrToBool, false},
    {"StrToBoolDef", 2, 2, StrToBoolDef, false}, {"TryStrToInt", 2, 2, TryStrToInt, false, 0b10},
    {"TryStrToFloat", 2, 2, TryStrToFloat, false, 0b10}, {"RaiseException", 1, 1, RaiseException, true},
    {"FreeAndNil", 1, 1, FreeAndNil, true, 0b1}, {"VarArrayOf", 1, 1, VarArrayOf, false},
    {"MessageDlg", 3, 4, MessageDlg, false},
};

} // namespace

std::span<const Builtin> sysUtilsBuiltins() { return kSysUtils; }

} // namespace jx::script
