#include "report/engine/script/Value.h"

#include "platform/core/Exception.h"
#include "report/engine/script/DateTimeSerial.h"
#include "report/engine/script/DateTimeText.h"
#include "report/engine/script/NumberText.h"

#include <QDateTime>
#include <QObject>
#include <cmath>
#include <limits>

namespace jx::script {

QString typeName(ValueType type) {
    switch (type) {
    case ValueType::Null: return QStringLiteral("Null");
    case ValueType::Boolean: return QStringLiteral("Boolean");
    case ValueType::Integer: return QStringLiteral("Integer");
    case ValueType::Double: return QStringLiteral("Double");
    case ValueType::String: return QStringLiteral("String");
    case ValueType::DateTime: return QStringLiteral("TDateTime");
    case ValueType::Object: return QStringLiteral("Object");
    }
    return {};
}

Value Value::dateTime(double serial) noexcept {
    Value v;
    v.type_ = ValueType::DateTime;
    v.u_.d = serial;
    return v;
}

Value Value::dateTime(const QDateTime& dateTime) { return Value::dateTime(toSerial(dateTime)); }

Value Value::object(QObject* object) {
    Value v;
    v.type_ = ValueType::Object;
    v.o_ = object;
    return v;
}

namespace {

[[noreturn]] void cannotConvert(const Value& v, const char* target) {
    QString what;
    switch (v.type()) {
    case ValueType::Null: what = QStringLiteral("Null"); break;
    case ValueType::String: what = u'\'' + v.asString() + u'\''; break;
    case ValueType::Object: what = QStringLiteral("an object"); break;
    default: what = v.toString(); break;
    }
    throw Exception(QStringLiteral("Could not convert %1 to %2").arg(what, QLatin1String(target)));
}

qint64 roundToInteger(double d, const Value& v) {
    const double r = std::nearbyint(d); // the default rounding mode: half to even
    if (!std::isfinite(r) || r < -9.2233720368547758e18 || r >= 9.2233720368547758e18) cannotConvert(v, "Integer");
    return static_cast<qint64>(r);
}

} // namespace

bool Value::toBool() const {
    switch (type_) {
    case ValueType::Null: return false;
    case ValueType::Boolean: return u_.b;
    case ValueType::Integer: return u_.i != 0;
    case ValueType::Double:
    case ValueType::DateTime: return u_.d != 0;
    case ValueType::String:
        if (s_.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
        if (s_.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
        if (auto d = parseFloat(s_)) return *d != 0;
        cannotConvert(*this, "Boolean");
    case ValueType::Object: return !o_.isNull();
    }
    return false;
}

qint64 Value::toInt() const {
    switch (type_) {
    case ValueType::Boolean: return u_.b ? 1 : 0;
    case ValueType::Integer: return u_.i;
    case ValueType::Double:
    case ValueType::DateTime: return roundToInteger(u_.d, *this);
    case ValueType::String:
        if (auto i = parseInteger(s_)) return *i;
        if (auto d = parseFloat(s_)) return roundToInteger(*d, *this);
        break;
    default: break;
    }
    cannotConvert(*this, "Integer");
}

double Value::toDouble() const {
    switch (type_) {
    case ValueType::Boolean: return u_.b ? 1 : 0;
    case ValueType::Integer: return double(u_.i);
    case ValueType::Double:
    case ValueType::DateTime: return u_.d;
    case ValueType::String:
        if (auto d = parseFloat(s_)) return *d;
        if (auto i = parseInteger(s_)) return double(*i);
        break;
    default: break;
    }
    cannotConvert(*this, "Double");
}

QString Value::toString() const {
    switch (type_) {
    case ValueType::Null: return {};
    case ValueType::Boolean: return u_.b ? QStringLiteral("True") : QStringLiteral("False");
    case ValueType::Integer: return QString::number(u_.i);
    case ValueType::Double: return floatToStr(u_.d);
    case ValueType::String: return s_;
    case ValueType::DateTime: return dateTimeToStr(u_.d);
    case ValueType::Object: break;
    }
    cannotConvert(*this, "String");
}

double Value::toDateTime() const {
    switch (type_) {
    case ValueType::Integer: return double(u_.i);
    case ValueType::Double:
    case ValueType::DateTime: return u_.d;
    case ValueType::String:
        if (auto d = parseDateTime(s_)) return *d;
        if (auto d = parseFloat(s_)) return *d;
        break;
    default: break;
    }
    cannotConvert(*this, "TDateTime");
}

QObject* Value::toObject() const {
    if (type_ == ValueType::Null) return nullptr;
    if (type_ == ValueType::Object) return o_.data();
    cannotConvert(*this, "an object");
}

QVariant Value::toVariant() const {
    switch (type_) {
    case ValueType::Null: return {};
    case ValueType::Boolean: return u_.b;
    case ValueType::Integer: return u_.i;
    case ValueType::Double: return u_.d;
    case ValueType::String: return s_;
    case ValueType::DateTime: return fromSerial(u_.d);
    case ValueType::Object: return QVariant::fromValue(o_.data());
    }
    return {};
}

Value Value::fromVariant(const QVariant& variant) {
    if (!variant.isValid() || variant.isNull()) return {};
    const QMetaType type = variant.metaType();
    switch (type.id()) {
    case QMetaType::Bool: return variant.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return variant.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong u = variant.toULongLong();
        return u > qulonglong(std::numeric_limits<qint64>::max()) ? Value(double(u)) : Value(qint64(u));
    }
    case QMetaType::Float:
    case QMetaType::Double: return variant.toDouble();
    case QMetaType::QString: return variant.toString();
    case QMetaType::QChar: return QString(variant.toChar());
    case QMetaType::QByteArray: return QString::fromUtf8(variant.toByteArray());
    case QMetaType::QDateTime: return Value::dateTime(variant.toDateTime());
    case QMetaType::QDate: return Value::dateTime(encodeDateTime(variant.toDate(), QTime()));
    case QMetaType::QTime: return Value::dateTime(encodeDateTime(QDate(1899, 12, 30), variant.toTime()));
    default: break;
    }
    if (type.flags().testFlag(QMetaType::PointerToQObject)) return Value::object(variant.value<QObject*>());
    if (type.flags().testFlag(QMetaType::IsEnumeration)) return variant.toLongLong();
    return variant.toString();
}

QString Value::describe() const {
    switch (type_) {
    case ValueType::Null: return QStringLiteral("Null");
    case ValueType::String: return QStringLiteral("String '%1'").arg(s_);
    case ValueType::Object: return QStringLiteral("Object %1").arg(o_ ? o_->objectName() : QStringLiteral("nil"));
    case ValueType::Double: return QStringLiteral("Double %1").arg(QString::number(u_.d, 'g', 17));
    default: return typeName(type_) + u' ' + toString();
    }
}

bool operator==(const Value& a, const Value& b) {
    if (a.type_ != b.type_) return false;
    switch (a.type_) {
    case ValueType::Null: return true;
    case ValueType::Boolean: return a.u_.b == b.u_.b;
    case ValueType::Integer: return a.u_.i == b.u_.i;
    case ValueType::Double:
    case ValueType::DateTime: return a.u_.d == b.u_.d;
    case ValueType::String: return a.s_ == b.s_;
    case ValueType::Object: return a.o_ == b.o_;
    }
    return false;
}

VarType varTypeOf(const QString& name) {
    static const struct {
        const char* name;
        VarType type;
    } kTypes[] = {
        {"Integer", VarType::Integer},   {"Int64", VarType::Integer},      {"Cardinal", VarType::Integer},
        {"LongInt", VarType::Integer},   {"LongWord", VarType::Integer},   {"SmallInt", VarType::Integer},
        {"ShortInt", VarType::Integer},  {"Byte", VarType::Integer},       {"Word", VarType::Integer},
        {"Double", VarType::Double},     {"Extended", VarType::Double},    {"Real", VarType::Double},
        {"Single", VarType::Double},     {"Currency", VarType::Double},    {"String", VarType::String},
        {"WideString", VarType::String}, {"AnsiString", VarType::String},  {"UnicodeString", VarType::String},
        {"Char", VarType::String},       {"WideChar", VarType::String},    {"AnsiChar", VarType::String},
        {"Boolean", VarType::Boolean},   {"TDateTime", VarType::DateTime}, {"TDate", VarType::DateTime},
        {"TTime", VarType::DateTime},    {"Variant", VarType::Variant},    {"OleVariant", VarType::Variant},
    };
    for (const auto& t : kTypes)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) return t.type;
    return VarType::Object;
}

Value convertTo(const Value& value, VarType type) {
    switch (type) {
    case VarType::Variant: return value;
    case VarType::Integer: return value.type() == ValueType::Integer ? value : Value(value.toInt());
    case VarType::Double: return value.type() == ValueType::Double ? value : Value(value.toDouble());
    case VarType::String: return value.type() == ValueType::String ? value : Value(value.toString());
    case VarType::Boolean: return value.type() == ValueType::Boolean ? value : Value(value.toBool());
    case VarType::DateTime: return value.type() == ValueType::DateTime ? value : Value::dateTime(value.toDateTime());
    case VarType::Object: return value.type() == ValueType::Object ? value : Value::object(value.toObject());
    }
    return value;
}

Value defaultValue(VarType type) {
    switch (type) {
    case VarType::Integer: return qint64(0);
    case VarType::Double: return 0.0;
    case VarType::String: return QString();
    case VarType::Boolean: return false;
    case VarType::DateTime: return Value::dateTime(0.0);
    case VarType::Object: return Value::object(nullptr);
    case VarType::Variant: break;
    }
    return {};
}

} // namespace jx::script
