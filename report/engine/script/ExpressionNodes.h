#pragma once
// Expression nodes.
#include "report/engine/script/Aggregate.h"
#include "report/engine/script/Ast.h"
#include "report/engine/script/Builtins.h"
#include "report/engine/script/FunctionDeclaration.h"
#include "report/engine/script/Operators.h"
#include "report/engine/script/ScriptHost.h"

#include <QPointer>

namespace jx::script {

struct Routine;

class ConstantNode final : public ExprNode {
public:
    ConstantNode(const Source* s, int pos, Value value) : ExprNode(s, pos), value_(std::move(value)) {}
    Value eval(Frame&) const override { return value_; }
    const Value* constant() const override { return &value_; }

private:
    Value value_;
};

class LocalNode final : public ExprNode {
public:
    LocalNode(const Source* s, int pos, int slot, VarType type) : ExprNode(s, pos), slot_(slot), type_(type) {}
    Value eval(Frame& f) const override { return f.locals[slot_]; }
    bool isAssignable() const override { return true; }
    void assign(Frame& f, const Value& value) const override;
    Value* ref(Frame& f) const override { return &f.locals[slot_]; }
    int slot() const { return slot_; }

private:
    int slot_;
    VarType type_;
};

class GlobalNode final : public ExprNode {
public:
    GlobalNode(const Source* s, int pos, int slot, VarType type, bool isConstant)
        : ExprNode(s, pos), slot_(slot), type_(type), isConstant_(isConstant) {}
    Value eval(Frame& f) const override { return f.globals[slot_]; }
    bool isAssignable() const override { return !isConstant_; }
    void assign(Frame& f, const Value& value) const override;
    Value* ref(Frame& f) const override { return isConstant_ ? nullptr : &f.globals[slot_]; }
    int slot() const { return slot_; }

private:
    int slot_;
    VarType type_;
    bool isConstant_;
};

// <DataSet."Field"> or DataSet."Field".
class FieldNode final : public ExprNode {
public:
    FieldNode(const Source* s, int pos, QString dataSet, QString field)
        : ExprNode(s, pos), dataSet_(std::move(dataSet)), field_(std::move(field)) {}
    Value eval(Frame& f) const override {
        if (generation_ != f.rt->generation) bind(*f.rt);
        try {
            return f.rt->host->fieldValue(slot_);
        } catch (...) {
            rethrowHere();
        }
    }

private:
    void bind(Runtime& rt) const;
    QString dataSet_, field_;
    mutable int slot_ = -1;
    mutable quint64 generation_ = 0;
};

// A report variable: <Name>, or a bare name that the report knows.
class HostVariableNode final : public ExprNode {
public:
    HostVariableNode(const Source* s, int pos, QString name) : ExprNode(s, pos), name_(std::move(name)) {}
    Value eval(Frame& f) const override;
    bool isAssignable() const override { return true; }
    void assign(Frame& f, const Value& value) const override;

private:
    void bind(Runtime& rt) const;
    QString name_;
    mutable int slot_ = -1;
    mutable quint64 generation_ = 0;
};

class SystemVariableNode final : public ExprNode {
public:
    SystemVariableNode(const Source* s, int pos, SystemVariable variable) : ExprNode(s, pos), variable_(variable) {}
    Value eval(Frame& f) const override;

private:
    SystemVariable variable_;
};

// A report object by name (Memo1).
class ObjectNode final : public ExprNode {
public:
    ObjectNode(const Source* s, int pos, QString name) : ExprNode(s, pos), name_(std::move(name)) {}
    Value eval(Frame& f) const override;
    const QString& name() const { return name_; }

private:
    QString name_;
    mutable QPointer<QObject> object_;
    mutable quint64 generation_ = 0;
};

// object.Property; a property of a member value (Memo1.Font.Color) goes by
// its path from the owner. Without such a property, a method of the name
// that takes no arguments (DataSet.Eof).
class PropertyNode final : public ExprNode {
public:
    PropertyNode(const Source* s, int pos, ExprPtr object, QString name)
        : ExprNode(s, pos), object_(std::move(object)), name_(std::move(name)) {}
    Value eval(Frame& f) const override;
    bool isAssignable() const override { return true; }
    void assign(Frame& f, const Value& value) const override;
    ExprPtr releaseObject() { return std::move(object_); }
    const ExprNode& object() const { return *object_; }
    const QString& name() const { return name_; }

private:
    QObject* target(Frame& f, QString& path) const;
    ExprPtr object_;
    QString name_;
};

// object.Method(args); an argument that is a variable takes back what the
// method gave it (List.Find(s, Index)). Free and Destroy free an object the
// script created.
class MethodCallNode final : public ExprNode {
public:
    MethodCallNode(const Source* s, int pos, ExprPtr object, QString name, std::vector<ExprPtr> args)
        : ExprNode(s, pos), object_(std::move(object)), name_(std::move(name)), args_(std::move(args)) {}
    Value eval(Frame& f) const override;
    bool isCall() const override { return true; }

private:
    ExprPtr object_;
    QString name_;
    std::vector<ExprPtr> args_;
};

// TStringList.Create: a new object its engine keeps until the script frees it.
class CreateObjectNode final : public ExprNode {
public:
    CreateObjectNode(const Source* s, int pos, QString className) : ExprNode(s, pos), className_(std::move(className)) {}
    Value eval(Frame& f) const override;
    bool isCall() const override { return true; }

private:
    QString className_;
};

class NegateNode final : public ExprNode {
public:
    NegateNode(const Source* s, int pos, ExprPtr operand) : ExprNode(s, pos), operand_(std::move(operand)) {}
    Value eval(Frame& f) const override;

private:
    ExprPtr operand_;
};

class NotNode final : public ExprNode {
public:
    NotNode(const Source* s, int pos, ExprPtr operand) : ExprNode(s, pos), operand_(std::move(operand)) {}
    Value eval(Frame& f) const override;

private:
    ExprPtr operand_;
};

class BinaryNode final : public ExprNode {
public:
    BinaryNode(const Source* s, int pos, BinaryOp op, ExprPtr left, ExprPtr right)
        : ExprNode(s, pos), op_(op), left_(std::move(left)), right_(std::move(right)) {}
    Value eval(Frame& f) const override;

private:
    BinaryOp op_;
    ExprPtr left_, right_;
};

// and / or: the right side is skipped once a Boolean left side decides.
class ShortCircuitNode final : public ExprNode {
public:
    ShortCircuitNode(const Source* s, int pos, bool isAnd, ExprPtr left, ExprPtr right)
        : ExprNode(s, pos), isAnd_(isAnd), left_(std::move(left)), right_(std::move(right)) {}
    Value eval(Frame& f) const override;

private:
    bool isAnd_;
    ExprPtr left_, right_;
};

class BuiltinCallNode final : public ExprNode {
public:
    BuiltinCallNode(const Source* s, int pos, const Builtin* fn, std::vector<ExprPtr> args)
        : ExprNode(s, pos), fn_(fn), args_(std::move(args)) {}
    Value eval(Frame& f) const override;
    bool isCall() const override { return true; }

private:
    const Builtin* fn_;
    std::vector<ExprPtr> args_;
};

// IIF(condition, whenTrue, whenFalse): only the chosen branch is evaluated.
class IifNode final : public ExprNode {
public:
    IifNode(const Source* s, int pos, ExprPtr condition, ExprPtr whenTrue, ExprPtr whenFalse)
        : ExprNode(s, pos), condition_(std::move(condition)), whenTrue_(std::move(whenTrue)),
          whenFalse_(std::move(whenFalse)) {}
    Value eval(Frame& f) const override;

private:
    ExprPtr condition_, whenTrue_, whenFalse_;
};

class ScriptCallNode final : public ExprNode {
public:
    ScriptCallNode(const Source* s, int pos, const Routine* routine, std::vector<ExprPtr> args)
        : ExprNode(s, pos), routine_(routine), args_(std::move(args)) {}
    Value eval(Frame& f) const override;
    bool isCall() const override { return true; }

    // Runs a routine with argument values already computed (event handlers).
    static Value invoke(Runtime& rt, Value* globals, const Routine& routine, std::vector<Value>& args);

private:
    const Routine* routine_;
    std::vector<ExprPtr> args_;
};

class UserCallNode final : public ExprNode {
public:
    UserCallNode(const Source* s, int pos, std::shared_ptr<const FunctionDeclaration> declaration,
                 std::vector<ExprPtr> args)
        : ExprNode(s, pos), declaration_(std::move(declaration)), args_(std::move(args)) {}
    Value eval(Frame& f) const override;
    bool isCall() const override { return true; }

private:
    std::shared_ptr<const FunctionDeclaration> declaration_;
    std::vector<ExprPtr> args_;
};

class AggregateNode final : public ExprNode {
public:
    AggregateNode(const Source* s, int pos, std::shared_ptr<const Aggregate> aggregate)
        : ExprNode(s, pos), aggregate_(std::move(aggregate)) {}
    Value eval(Frame& f) const override;

private:
    std::shared_ptr<const Aggregate> aggregate_;
};

// Integer(x), String(x), TfrxMemoView(Sender)...
class CastNode final : public ExprNode {
public:
    CastNode(const Source* s, int pos, VarType type, ExprPtr operand)
        : ExprNode(s, pos), type_(type), operand_(std::move(operand)) {}
    Value eval(Frame& f) const override;

private:
    VarType type_;
    ExprPtr operand_;
};

// x is TClass: the object is of that class or one derived from it (nil is
// not); x as TClass: the object itself when it is, a failure when not.
class ClassCheckNode final : public ExprNode {
public:
    ClassCheckNode(const Source* s, int pos, ExprPtr operand, QString className, bool cast)
        : ExprNode(s, pos), operand_(std::move(operand)), className_(std::move(className)), cast_(cast) {}
    Value eval(Frame& f) const override;

private:
    ExprPtr operand_;
    QString className_;
    bool cast_;
};

// [a, b, lo..hi]: a set, also the bounds of VarArrayCreate and the list of
// Format.
class SetNode final : public ExprNode {
public:
    SetNode(const Source* s, int pos, std::vector<std::pair<ExprPtr, ExprPtr>> elements)
        : ExprNode(s, pos), elements_(std::move(elements)) {}
    Value eval(Frame& f) const override;

private:
    std::vector<std::pair<ExprPtr, ExprPtr>> elements_; // value, or low and high of a range
};

// array[lo..hi, ...] of T: a new array of default elements.
struct ArrayShape {
    std::vector<std::pair<qint64, qint64>> bounds; // empty: a dynamic array (array of T)
    VarType elementType = VarType::Variant;
};

class ArrayNewNode final : public ExprNode {
public:
    ArrayNewNode(const Source* s, int pos, ArrayShape shape) : ExprNode(s, pos), shape_(std::move(shape)) {}
    Value eval(Frame& f) const override;
    // The elements an array declaration may hold in all.
    static constexpr qint64 kMaxElements = 1'000'000;

private:
    ArrayShape shape_;
};

// a[i], a[i, j] (= a[i][j]), s[i] (a character of a text).
class IndexNode final : public ExprNode {
public:
    IndexNode(const Source* s, int pos, ExprPtr base, ExprPtr index)
        : ExprNode(s, pos), base_(std::move(base)), index_(std::move(index)) {}
    Value eval(Frame& f) const override;
    bool isAssignable() const override { return base_->isAssignable(); }
    void assign(Frame& f, const Value& value) const override;
    Value* ref(Frame& f) const override;

private:
    ExprPtr base_, index_;
};

// object.Items[i]: the method Items(i) of the object, or its property Items
// indexed; assigned: SetItems(i, value). Of a member value (Items.Strings[i])
// the owner gets the dotted name ("Items.Strings", "Items.SetStrings").
class IndexedPropertyNode final : public ExprNode {
public:
    IndexedPropertyNode(const Source* s, int pos, ExprPtr object, QString name, std::vector<ExprPtr> args)
        : ExprNode(s, pos), object_(std::move(object)), name_(std::move(name)), args_(std::move(args)) {}
    Value eval(Frame& f) const override;
    bool isAssignable() const override { return true; }
    void assign(Frame& f, const Value& value) const override;

private:
    QObject* target(Frame& f, QVector<Value>& args, QString& prefix) const;
    ExprPtr object_;
    QString name_;
    std::vector<ExprPtr> args_;
};

} // namespace jx::script
