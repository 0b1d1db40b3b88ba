#pragma once
// The script language's value: null, Boolean, 64-bit integer, double, text,
// date-time (a day serial), a report object (or a part of one: Memo1.Font),
// an array or a set, with the language's conversions. Conversion failures
// throw jx::Exception with a clear text.
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>
#include <type_traits>
#include <vector>

class QObject;

namespace jx::script {

enum class ValueType : quint8 { Null, Boolean, Integer, Double, String, DateTime, Object, Array, Set };

QString typeName(ValueType type);

class Value;
enum class VarType : quint8;

// Elements of an array (indexed from `low`) or of a set ([fsBold, fsItalic],
// [1, 2, 3]). Values share them until one is changed (copy on write).
struct ValueList {
    std::vector<Value> items;
    qint64 low = 0;
    VarType elementType{}; // what elements are converted to when assigned
};

class Value {
public:
    Value() noexcept {}
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value() { destroyRef(); }
    Value(bool v) noexcept : type_(ValueType::Boolean) { u_.b = v; }
    template <typename T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
    Value(T v) noexcept : type_(ValueType::Integer) { u_.i = static_cast<qint64>(v); }
    Value(double v) noexcept : type_(ValueType::Double) { u_.d = v; }
    Value(const QString& v) : type_(ValueType::String), s_(v) {}
    Value(QString&& v) noexcept : type_(ValueType::String), s_(std::move(v)) {}
    Value(const char* utf8) : type_(ValueType::String), s_(QString::fromUtf8(utf8)) {}
    static Value dateTime(double serial) noexcept;
    static Value dateTime(const QDateTime& dateTime);
    static Value object(QObject* object);
    // A part of an object that is a value in the object (Memo1.Font,
    // Memo1.Frame): the owner and the dotted property path from it. Reading
    // and writing through it reaches the owner's property, so it behaves
    // like the object the Font or Frame is in the report designer's eyes.
    static Value member(QObject* owner, const QString& path);
    static Value array(std::vector<Value> items, qint64 low = 0, VarType elementType = {});
    static Value set(std::vector<Value> items);

    ValueType type() const noexcept { return type_; }
    bool isNull() const noexcept { return type_ == ValueType::Null; }
    bool isNumeric() const noexcept { return type_ == ValueType::Integer || type_ == ValueType::Double; }

    // The stored content; valid only for the matching type.
    bool asBool() const noexcept { return u_.b; }
    qint64 asInt() const noexcept { return u_.i; }
    double asDouble() const noexcept { return u_.d; }
    const QString& asString() const noexcept { return s_; }
    QObject* asObject() const noexcept { return type_ == ValueType::Object ? r_.object.data() : nullptr; }
    // The property path of a member value; empty for a whole object.
    const QString& memberPath() const noexcept { return s_; }
    bool isMember() const noexcept { return type_ == ValueType::Object && !s_.isEmpty(); }
    // Elements of an array or set (empty for other values).
    const ValueList* list() const noexcept { return hasList() ? r_.list.get() : nullptr; }
    // The elements for changing, unshared first (an empty array for a value
    // that has none).
    ValueList& mutableList();

    // Conversions. A double becomes an integer by rounding half to even; null
    // becomes "", False or nil, and fails as a number. A set becomes the
    // integer of its elements joined by 'or' (flags: [fsBold, fsItalic]).
    bool toBool() const;
    qint64 toInt() const;
    double toDouble() const;
    QString toString() const;
    double toDateTime() const;
    QObject* toObject() const;

    QVariant toVariant() const;
    static Value fromVariant(const QVariant& variant);

    // "Integer 42", "String 'abc'": for messages and test output.
    QString describe() const;

    // Same type and same content (not the script's '=' operator).
    friend bool operator==(const Value& a, const Value& b);
    friend bool operator!=(const Value& a, const Value& b) { return !(a == b); }

private:
    ValueType type_ = ValueType::Null;
    union {
        bool b;
        qint64 i;
        double d;
    } u_{};
    bool hasList() const noexcept { return type_ == ValueType::Array || type_ == ValueType::Set; }
    // The object or the elements, as the type says; the other is not alive.
    void constructRef(const Value& other);
    void moveRef(Value&& other) noexcept;
    void take(Value&& source) noexcept; // source is not part of this
    void destroyRef() noexcept {
        if (type_ == ValueType::Object) r_.object.~QPointer();
        else if (hasList()) r_.list.~shared_ptr();
    }

    QString s_; // text, or the path of a member
    union Ref {
        Ref() noexcept {}
        ~Ref() {}
        QPointer<QObject> object;
        std::shared_ptr<ValueList> list;
    } r_;
};

// Conversion to the value kinds that typed variables and declared results hold.
enum class VarType : quint8 { Variant, Integer, Double, String, Boolean, DateTime, Object, Array };

// Integer, Int64, Byte... -> Integer; Double, Extended, Currency... -> Double;
// String, Char... -> String; Boolean; TDateTime, TDate, TTime -> DateTime;
// Variant; any other name is taken as a class name -> Object.
VarType varTypeOf(const QString& typeName);
Value convertTo(const Value& value, VarType type);
Value defaultValue(VarType type);

} // namespace jx::script
