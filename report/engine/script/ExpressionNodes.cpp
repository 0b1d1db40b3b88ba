#include "report/engine/script/ExpressionNodes.h"

#include "report/engine/script/Program.h"

#include <QObject>
#include <array>

namespace jx::script {
namespace {

constexpr int kMaxCallDepth = 500;

ScriptHost& hostOf(const Node& node, Runtime& rt) {
    if (!rt.host) node.fail(QStringLiteral("No report is attached to the script"));
    return *rt.host;
}

QString objectLabel(QObject* object) {
    const QString name = object->objectName();
    const QString cls = QString::fromLatin1(object->metaObject()->className());
    return name.isEmpty() ? cls : QStringLiteral("%1 (%2)").arg(name, cls);
}

struct DepthGuard {
    DepthGuard(const Node& node, Runtime& rt) : rt(rt) {
        if (++rt.depth > kMaxCallDepth || rt.stackExhausted()) {
            --rt.depth;
            node.fail(QStringLiteral("Stack overflow: routine calls nested too deeply"));
        }
    }
    ~DepthGuard() { --rt.depth; }
    Runtime& rt;
};

} // namespace

void LocalNode::assign(Frame& f, const Value& value) const {
    try {
        f.locals[slot_] = convertTo(value, type_);
    } catch (...) {
        rethrowHere();
    }
}

void GlobalNode::assign(Frame& f, const Value& value) const {
    try {
        f.globals[slot_] = convertTo(value, type_);
    } catch (...) {
        rethrowHere();
    }
}

void FieldNode::bind(Runtime& rt) const {
    const int slot = hostOf(*this, rt).fieldSlot(dataSet_, field_);
    if (slot < 0) fail(QStringLiteral("Unknown data field <%1.\"%2\">").arg(dataSet_, field_));
    slot_ = slot;
    generation_ = rt.generation;
}

void HostVariableNode::bind(Runtime& rt) const {
    const int slot = hostOf(*this, rt).variableSlot(name_);
    if (slot < 0) fail(QStringLiteral("Unknown variable '%1'").arg(name_));
    slot_ = slot;
    generation_ = rt.generation;
}

Value HostVariableNode::eval(Frame& f) const {
    if (generation_ != f.rt->generation) bind(*f.rt);
    try {
        return f.rt->host->variableValue(slot_);
    } catch (...) {
        rethrowHere();
    }
}

void HostVariableNode::assign(Frame& f, const Value& value) const {
    if (generation_ != f.rt->generation) bind(*f.rt);
    try {
        f.rt->host->setVariableValue(slot_, value);
    } catch (...) {
        rethrowHere();
    }
}

Value SystemVariableNode::eval(Frame& f) const {
    try {
        return hostOf(*this, *f.rt).systemVariable(variable_);
    } catch (...) {
        rethrowHere();
    }
}

Value ObjectNode::eval(Frame& f) const {
    if (generation_ != f.rt->generation || object_.isNull()) {
        QObject* found = hostOf(*this, *f.rt).findObject(name_);
        if (!found) fail(QStringLiteral("Unknown object '%1'").arg(name_));
        object_ = found;
        generation_ = f.rt->generation;
    }
    return Value::object(object_.data());
}

QObject* PropertyNode::target(Frame& f) const {
    const Value v = object_->eval(f);
    if (v.type() != ValueType::Object && !v.isNull())
        fail(QStringLiteral("'%1' is not a property of %2").arg(name_, v.describe()));
    QObject* object = v.asObject();
    if (!object) fail(QStringLiteral("Cannot reach property '%1' of nil").arg(name_));
    hostOf(*this, *f.rt);
    return object;
}

Value PropertyNode::eval(Frame& f) const {
    QObject* object = target(f);
    Value result;
    bool found = false;
    try {
        found = f.rt->host->readProperty(object, name_, result);
    } catch (...) {
        rethrowHere();
    }
    if (!found) fail(QStringLiteral("Unknown property '%1' of %2").arg(name_, objectLabel(object)));
    return result;
}

void PropertyNode::assign(Frame& f, const Value& value) const {
    QObject* object = target(f);
    bool found = false;
    try {
        found = f.rt->host->writeProperty(object, name_, value);
    } catch (...) {
        rethrowHere();
    }
    if (!found) fail(QStringLiteral("Unknown property '%1' of %2").arg(name_, objectLabel(object)));
}

Value MethodCallNode::eval(Frame& f) const {
    const Value v = object_->eval(f);
    if (v.type() != ValueType::Object && !v.isNull())
        fail(QStringLiteral("'%1' is not a method of %2").arg(name_, v.describe()));
    QObject* object = v.asObject();
    if (!object) fail(QStringLiteral("Cannot call method '%1' of nil").arg(name_));
    QVector<Value> args;
    args.reserve(qsizetype(args_.size()));
    for (const ExprPtr& a : args_) args.append(a->eval(f));
    Value result;
    bool found = false;
    try {
        found = hostOf(*this, *f.rt).callMethod(object, name_, args, result);
    } catch (...) {
        rethrowHere();
    }
    if (!found) fail(QStringLiteral("Unknown method '%1' of %2").arg(name_, objectLabel(object)));
    return result;
}

Value NegateNode::eval(Frame& f) const {
    const Value v = operand_->eval(f);
    try {
        return negate(v);
    } catch (...) {
        rethrowHere();
    }
}

Value NotNode::eval(Frame& f) const {
    const Value v = operand_->eval(f);
    try {
        return logicalNot(v);
    } catch (...) {
        rethrowHere();
    }
}

Value BinaryNode::eval(Frame& f) const {
    const Value a = left_->eval(f);
    const Value b = right_->eval(f);
    try {
        return applyBinary(op_, a, b);
    } catch (...) {
        rethrowHere();
    }
}

Value ShortCircuitNode::eval(Frame& f) const {
    const Value a = left_->eval(f);
    if (a.type() == ValueType::Boolean && a.asBool() != isAnd_) return a.asBool();
    const Value b = right_->eval(f);
    try {
        return applyBinary(isAnd_ ? BinaryOp::And : BinaryOp::Or, a, b);
    } catch (...) {
        rethrowHere();
    }
}

Value BuiltinCallNode::eval(Frame& f) const {
    const int n = int(args_.size());
    std::array<Value, 4> local;
    std::vector<Value> more;
    Value* values = local.data();
    if (n > int(local.size())) {
        more.resize(size_t(n));
        values = more.data();
    }
    for (int i = 0; i < n; ++i) values[i] = args_[size_t(i)]->eval(f);
    try {
        return fn_->fn(*f.rt, values, n);
    } catch (...) {
        rethrowHere();
    }
}

Value IifNode::eval(Frame& f) const {
    const Value c = condition_->eval(f);
    bool chosen;
    try {
        chosen = c.toBool();
    } catch (...) {
        rethrowHere();
    }
    return chosen ? whenTrue_->eval(f) : whenFalse_->eval(f);
}

Value ScriptCallNode::invoke(Runtime& rt, Value* globals, const Routine& routine, std::vector<Value>& args) {
    const Signature& sig = routine.signature;
    std::vector<Value> locals(routine.slotTypes.size());
    for (size_t i = 0; i < locals.size(); ++i) locals[i] = defaultValue(routine.slotTypes[i]);
    for (size_t i = 0; i < sig.params.size(); ++i) {
        const Parameter& p = sig.params[i];
        const Value& given = i < args.size() ? args[i] : p.defaultValue;
        locals[size_t(routine.firstParamSlot) + i] = convertTo(given, p.type);
    }
    Frame inner{&rt, globals, locals.data()};
    const size_t firstLocal = size_t(routine.firstParamSlot) + sig.params.size();
    for (size_t i = 0; i < routine.localInits.size(); ++i)
        if (routine.localInits[i]) locals[firstLocal + i] = convertTo(routine.localInits[i]->eval(inner), routine.slotTypes[firstLocal + i]);
    routine.body->exec(inner);
    for (size_t i = 0; i < sig.params.size() && i < args.size(); ++i)
        if (sig.params[i].byReference) args[i] = locals[size_t(routine.firstParamSlot) + i];
    return sig.isFunction ? locals[0] : Value();
}

Value ScriptCallNode::eval(Frame& f) const {
    const Signature& sig = routine_->signature;
    std::vector<Value> args;
    args.reserve(args_.size());
    for (const ExprPtr& a : args_) args.push_back(a->eval(f));
    step(*f.rt);
    DepthGuard guard(*this, *f.rt);
    Value result;
    try {
        result = invoke(*f.rt, f.globals, *routine_, args);
    } catch (...) {
        rethrowHere();
    }
    for (size_t i = 0; i < args_.size(); ++i)
        if (sig.params[i].byReference) args_[i]->assign(f, args[i]);
    return result;
}

Value UserCallNode::eval(Frame& f) const {
    const Signature& sig = declaration_->signature;
    QVector<Value> args;
    args.reserve(qsizetype(sig.params.size()));
    for (const ExprPtr& a : args_) args.append(a->eval(f));
    for (size_t i = args_.size(); i < sig.params.size(); ++i) args.append(sig.params[i].defaultValue);
    try {
        Value result = hostOf(*this, *f.rt).callUserFunction(sig.name, args);
        for (size_t i = 0; i < args_.size(); ++i)
            if (sig.params[i].byReference) args_[i]->assign(f, args[qsizetype(i)]);
        if (!sig.isFunction) return {};
        // A declared result type gives the caller that type; an empty answer its empty value.
        if (result.isNull() && sig.resultType != VarType::Variant) return defaultValue(sig.resultType);
        return convertTo(result, sig.resultType);
    } catch (...) {
        rethrowHere();
    }
}

Value AggregateNode::eval(Frame& f) const {
    try {
        return hostOf(*this, *f.rt).aggregateValue(*aggregate_);
    } catch (...) {
        rethrowHere();
    }
}

Value CastNode::eval(Frame& f) const {
    const Value v = operand_->eval(f);
    try {
        return convertTo(v, type_);
    } catch (...) {
        rethrowHere();
    }
}

} // namespace jx::script
