#include "report/engine/script/Value.h"

#include "platform/core/Exception.h"
#include "report/engine/script/DateTimeSerial.h"
#include "report/engine/script/DateTimeText.h"
#include "report/engine/script/NumberText.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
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
    case ValueType::Array: return QStringLiteral("Array");
    case ValueType::Set: return QStringLiteral("Set");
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

Value::Value(const Value& other) : type_(other.type_), u_(other.u_), s_(other.s_) { constructRef(other); }

Value::Value(Value&& other) noexcept : type_(other.type_), u_(other.u_), s_(std::move(other.s_)) {
    moveRef(std::move(other));
}

// `other` may be an element of what this holds: it is copied or moved out
// before this lets go of its elements.
Value& Value::operator=(const Value& other) {
    if (this != &other) {
        Value copy(other);
        take(std::move(copy));
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    if (hasList()) {
        Value taken(std::move(other));
        take(std::move(taken));
    } else {
        take(std::move(other));
    }
    return *this;
}

void Value::take(Value&& source) noexcept {
    destroyRef();
    type_ = source.type_;
    u_ = source.u_;
    s_ = std::move(source.s_);
    moveRef(std::move(source));
}

void Value::constructRef(const Value& other) {
    if (type_ == ValueType::Object) new (&r_.object) QPointer<QObject>(other.r_.object);
    else if (hasList()) new (&r_.list) std::shared_ptr<ValueList>(other.r_.list);
}

void Value::moveRef(Value&& other) noexcept {
    if (type_ == ValueType::Object) new (&r_.object) QPointer<QObject>(std::move(other.r_.object));
    else if (hasList()) new (&r_.list) std::shared_ptr<ValueList>(std::move(other.r_.list));
}

Value Value::object(QObject* object) {
    Value v;
    v.type_ = ValueType::Object;
    new (&v.r_.object) QPointer<QObject>(object);
    return v;
}

Value Value::member(QObject* owner, const QString& path) {
    Value v = object(owner);
    v.s_ = path;
    return v;
}

Value Value::array(std::vector<Value> items, qint64 low, VarType elementType) {
    Value v;
    v.type_ = ValueType::Array;
    new (&v.r_.list) std::shared_ptr<ValueList>(std::make_shared<ValueList>(ValueList{std::move(items), low, elementType}));
    return v;
}

Value Value::set(std::vector<Value> items) {
    Value v = array(std::move(items));
    v.type_ = ValueType::Set;
    return v;
}

ValueList& Value::mutableList() {
    if (!hasList()) *this = array({});
    std::shared_ptr<ValueList>& list = r_.list;
    if (!list) list = std::make_shared<ValueList>();
    else if (list.use_count() > 1) list = std::make_shared<ValueList>(*list);
    return *list;
}

namespace {

[[noreturn]] void cannotConvert(const Value& v, const char* target) {
    QString what;
    switch (v.type()) {
    case ValueType::Null: what = QStringLiteral("Null"); break;
    case ValueType::String: what = u'\'' + v.asString() + u'\''; break;
    case ValueType::Object: what = v.isMember() ? QStringLiteral("'%1'").arg(v.memberPath()) : QStringLiteral("an object"); break;
    case ValueType::Array: what = QStringLiteral("an array"); break;
    case ValueType::Set: what = QStringLiteral("a set"); break;
    default: what = v.toString(); break;
    }
    throw Exception(QStringLiteral("Could not convert %1 to %2").arg(what, QLatin1String(target)));
}

qint64 roundToInteger(double d, const Value& v) {
    const double r = std::nearbyint(d); // the default rounding mode: half to even
    if (!std::isfinite(r) || r < -9.2233720368547758e18 || r >= 9.2233720368547758e18) cannotConvert(v, "Integer");
    return static_cast<qint64>(r);
}

qint64 setBits(const Value& v) {
    qint64 bits = 0;
    for (const Value& item : v.list()->items) bits |= item.toInt();
    return bits;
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
    case ValueType::Object: return !r_.object.isNull();
    case ValueType::Array: cannotConvert(*this, "Boolean");
    case ValueType::Set: return setBits(*this) != 0;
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
    case ValueType::Set: return setBits(*this);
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
    default: break;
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
    if (type_ == ValueType::Object && !isMember()) return r_.object.data();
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
    case ValueType::Object: return QVariant::fromValue(r_.object.data());
    case ValueType::Set: return setBits(*this);
    case ValueType::Array: {
        QVariantList items;
        for (const Value& item : r_.list->items) items.append(item.toVariant());
        return items;
    }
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
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        std::vector<Value> items;
        for (const QVariant& item : variant.toList()) items.push_back(fromVariant(item));
        return array(std::move(items));
    }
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
    case ValueType::Object: {
        const QString name = r_.object ? r_.object->objectName() : QStringLiteral("nil");
        return isMember() ? QStringLiteral("Object %1.%2").arg(name, s_) : QStringLiteral("Object %1").arg(name);
    }
    case ValueType::Array:
    case ValueType::Set: {
        QStringList items;
        for (const Value& item : r_.list->items) items << item.describe();
        return QStringLiteral("%1 [%2]").arg(typeName(type_), items.join(QLatin1String(", ")));
    }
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
    case ValueType::Object: return a.r_.object == b.r_.object && a.s_ == b.s_;
    case ValueType::Array:
    case ValueType::Set:
        return a.r_.list == b.r_.list || (a.r_.list->low == b.r_.list->low && a.r_.list->items == b.r_.list->items);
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
        {"TColor", VarType::Integer},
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
    case VarType::Array:
        if (value.type() == ValueType::Array) return value;
        if (value.type() == ValueType::Set) return Value::array(value.list()->items);
        if (value.isNull()) return Value::array({});
        throw Exception(QStringLiteral("Could not convert %1 to an array").arg(value.describe()));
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
    case VarType::Array: return Value::array({});
    case VarType::Variant: break;
    }
    return {};
}

} // namespace jx::script
