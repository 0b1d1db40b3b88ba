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

QObject* PropertyNode::target(Frame& f, QString& path) const {
    const Value v = object_->eval(f);
    if (v.type() != ValueType::Object && !v.isNull())
        fail(QStringLiteral("'%1' is not a property of %2").arg(name_, v.describe()));
    QObject* object = v.asObject();
    if (!object) fail(QStringLiteral("Cannot reach property '%1' of nil").arg(name_));
    hostOf(*this, *f.rt);
    path = v.isMember() ? v.memberPath() + u'.' + name_ : name_;
    return object;
}

Value PropertyNode::eval(Frame& f) const {
    QString path;
    QObject* object = target(f, path);
    Value result;
    bool found = false;
    try {
        found = f.rt->host->readProperty(object, path, result);
        if (!found && path.size() == name_.size()) {
            QVector<Value> none;
            found = f.rt->host->callMethod(object, name_, none, result);
        }
    } catch (...) {
        rethrowHere();
    }
    if (!found) fail(QStringLiteral("Unknown property '%1' of %2").arg(path, objectLabel(object)));
    return result;
}

void PropertyNode::assign(Frame& f, const Value& value) const {
    QString path;
    QObject* object = target(f, path);
    bool found = false;
    try {
        found = f.rt->host->writeProperty(object, path, value);
    } catch (...) {
        rethrowHere();
    }
    if (!found) fail(QStringLiteral("Unknown property '%1' of %2").arg(path, objectLabel(object)));
}

Value CreateObjectNode::eval(Frame& f) const {
    try {
        return Value::object(f.rt->objects.create(className_));
    } catch (...) {
        rethrowHere();
    }
}

Value MethodCallNode::eval(Frame& f) const {
    const Value v = object_->eval(f);
    if (v.type() != ValueType::Object && !v.isNull())
        fail(QStringLiteral("'%1' is not a method of %2").arg(name_, v.describe()));
    QObject* object = v.asObject();
    if (!object) fail(QStringLiteral("Cannot call method '%1' of nil").arg(name_));
    if (args_.empty() && !v.isMember() &&
        (name_.compare(QLatin1String("Free"), Qt::CaseInsensitive) == 0 || name_.compare(QLatin1String("Destroy"), Qt::CaseInsensitive) == 0)) {
        if (!f.rt->objects.free(object)) fail(QStringLiteral("%1 was not created by the script and cannot be freed").arg(objectLabel(object)));
        return {};
    }
    // A method of a member (Memo1.Lines.Add) goes to the owner by its path.
    const QString name = v.isMember() ? v.memberPath() + u'.' + name_ : name_;
    QVector<Value> args;
    args.reserve(qsizetype(args_.size()));
    for (const ExprPtr& a : args_) args.append(a->eval(f));
    std::vector<Value> given;
    for (size_t i = 0; i < args_.size(); ++i)
        if (args_[i]->isAssignable()) {
            given.resize(args_.size());
            given[i] = args[qsizetype(i)];
        }
    Value result;
    bool found = false;
    try {
        found = hostOf(*this, *f.rt).callMethod(object, name, args, result);
    } catch (...) {
        rethrowHere();
    }
    if (!given.empty())
        for (size_t i = 0; i < args_.size(); ++i)
            if (args_[i]->isAssignable() && args[qsizetype(i)] != given[i]) args_[i]->assign(f, args[qsizetype(i)]);
    if (!found && v.isMember())
        fail(QStringLiteral("Unknown method '%1' of %2.%3").arg(name_, objectLabel(object), v.memberPath()));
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
    Value result;
    try {
        result = fn_->fn(*f.rt, values, n);
    } catch (...) {
        rethrowHere();
    }
    if (fn_->byReference)
        for (int i = 0; i < n; ++i)
            if (fn_->byReference & (1u << i)) args_[size_t(i)]->assign(f, values[i]);
    return result;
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

namespace jx::script {
namespace {

constexpr qint64 kMaxSetRange = 4096;

// The element slot of an array for an index, or a failure naming the bounds.
qsizetype elementIndex(const Node& node, const ValueList& list, const Value& index) {
    const qint64 i = index.toInt();
    const qint64 high = list.low + qint64(list.items.size()) - 1;
    if (i < list.low || i > high)
        node.fail(QStringLiteral("Index %1 is out of bounds %2..%3").arg(i).arg(list.low).arg(high));
    return qsizetype(i - list.low);
}

qsizetype charIndex(const Node& node, const QString& text, const Value& index) {
    const qint64 i = index.toInt();
    if (i < 1 || i > text.size()) node.fail(QStringLiteral("Index %1 is out of bounds 1..%2").arg(i).arg(text.size()));
    return qsizetype(i - 1);
}

Value newArray(const ArrayShape& shape, size_t dimension) {
    const auto [low, high] = shape.bounds[dimension];
    std::vector<Value> items(size_t(high - low + 1));
    for (Value& item : items)
        item = dimension + 1 < shape.bounds.size() ? newArray(shape, dimension + 1) : defaultValue(shape.elementType);
    const VarType elements = dimension + 1 < shape.bounds.size() ? VarType::Array : shape.elementType;
    return Value::array(std::move(items), low, elements);
}

} // namespace

Value SetNode::eval(Frame& f) const {
    std::vector<Value> items;
    for (const auto& [low, high] : elements_) {
        Value lo = low->eval(f);
        if (!high) {
            items.push_back(std::move(lo));
            continue;
        }
        const Value hi = high->eval(f);
        qint64 from = 0, to = 0;
        try {
            from = lo.toInt();
            to = hi.toInt();
        } catch (...) {
            low->rethrowHere();
        }
        if (to - from >= kMaxSetRange) low->fail(QStringLiteral("Range %1..%2 is too large for a set").arg(from).arg(to));
        for (qint64 i = from; i <= to; ++i) items.emplace_back(i);
    }
    return Value::set(std::move(items));
}

Value ArrayNewNode::eval(Frame&) const {
    if (shape_.bounds.empty()) return Value::array({}, 0, shape_.elementType);
    return newArray(shape_, 0);
}

Value IndexNode::eval(Frame& f) const {
    const Value base = base_->eval(f);
    const Value index = index_->eval(f);
    try {
        if (base.type() == ValueType::Array) return base.list()->items[size_t(elementIndex(*this, *base.list(), index))];
        if (base.type() == ValueType::String) return QString(base.asString()[charIndex(*this, base.asString(), index)]);
        // A list's item: its default property (Items[i], List[i]).
        if (base.asObject()) {
            QVector<Value> args{index};
            Value result;
            if (hostOf(*this, *f.rt).callMethod(base.asObject(), base.memberPath(), args, result)) return result;
        }
    } catch (...) {
        rethrowHere();
    }
    fail(QStringLiteral("%1 cannot be indexed").arg(base.describe()));
}

// Indexes are evaluated before any storage is reached, so that script code
// they run cannot move the storage away.
Value* IndexNode::ref(Frame& f) const {
    const Value index = index_->eval(f);
    Value* base = base_->ref(f);
    if (!base || base->type() != ValueType::Array) return nullptr;
    ValueList& list = base->mutableList();
    try {
        return &list.items[size_t(elementIndex(*this, list, index))];
    } catch (...) {
        rethrowHere();
    }
}

void IndexNode::assign(Frame& f, const Value& value) const {
    const Value index = index_->eval(f);
    if (Value* base = base_->ref(f); base && base->type() == ValueType::Array) {
        ValueList& list = base->mutableList();
        try {
            list.items[size_t(elementIndex(*this, list, index))] = convertTo(value, list.elementType);
        } catch (...) {
            rethrowHere();
        }
        return;
    }
    // Values that are not script variables: changed in a copy put back whole.
    Value base = base_->eval(f);
    try {
        if (base.type() == ValueType::Array) {
            ValueList& list = base.mutableList();
            list.items[size_t(elementIndex(*this, list, index))] = convertTo(value, list.elementType);
        } else if (base.type() == ValueType::String || base.isNull()) {
            QString text = base.toString();
            const QString c = value.toString();
            if (c.size() != 1) fail(QStringLiteral("A character is expected, not %1").arg(value.describe()));
            text[charIndex(*this, text, index)] = c[0];
            base = text;
        } else if (base.asObject()) {
            // A string list held in a variable: its owner takes the item.
            const QString& path = base.memberPath();
            const qsizetype dot = path.lastIndexOf(u'.');
            QVector<Value> args{index, value};
            Value ignored;
            if (!hostOf(*this, *f.rt).callMethod(base.asObject(), path.left(dot + 1) + QLatin1String("Set") + path.mid(dot + 1), args, ignored))
                fail(QStringLiteral("%1 cannot be indexed").arg(base.describe()));
            return;
        } else {
            fail(QStringLiteral("%1 cannot be indexed").arg(base.describe()));
        }
    } catch (...) {
        rethrowHere();
    }
    base_->assign(f, base);
}

QObject* IndexedPropertyNode::target(Frame& f, QVector<Value>& args, QString& prefix) const {
    const Value v = object_->eval(f);
    QObject* object = v.type() == ValueType::Object ? v.asObject() : nullptr;
    if (!object) fail(QStringLiteral("'%1' is not an indexed property of %2").arg(name_, v.describe()));
    // Of a member (Items.Strings[i]): reached through the owner by its path.
    if (v.isMember()) prefix = v.memberPath() + u'.';
    for (const ExprPtr& a : args_) args.append(a->eval(f));
    hostOf(*this, *f.rt);
    return object;
}

Value IndexedPropertyNode::eval(Frame& f) const {
    QVector<Value> args;
    QString prefix;
    QObject* object = target(f, args, prefix);
    Value result;
    try {
        if (f.rt->host->callMethod(object, prefix + name_, args, result)) return result;
        if (args.size() == 1 && prefix.isEmpty() && f.rt->host->readProperty(object, name_, result)) {
            if (result.type() == ValueType::Array) return result.list()->items[size_t(elementIndex(*this, *result.list(), args[0]))];
            if (result.type() == ValueType::String) return QString(result.asString()[charIndex(*this, result.asString(), args[0])]);
        }
    } catch (...) {
        rethrowHere();
    }
    fail(QStringLiteral("Unknown indexed property '%1' of %2").arg(name_, objectLabel(object)));
}

void IndexedPropertyNode::assign(Frame& f, const Value& value) const {
    QVector<Value> args;
    QString prefix;
    QObject* object = target(f, args, prefix);
    args.append(value);
    Value ignored;
    bool found = false;
    try {
        found = f.rt->host->callMethod(object, prefix + QLatin1String("Set") + name_, args, ignored);
    } catch (...) {
        rethrowHere();
    }
    if (!found) fail(QStringLiteral("Indexed property '%1' of %2 cannot be assigned to").arg(name_, objectLabel(object)));
}

namespace {

bool inherits(const QMetaObject* meta, const QString& className) {
    for (; meta; meta = meta->superClass()) {
        QString name = QString::fromLatin1(meta->className());
        name = name.mid(name.lastIndexOf(u':') + 1); // without its namespace
        if (name.compare(className, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

} // namespace

Value ClassCheckNode::eval(Frame& f) const {
    const Value v = operand_->eval(f);
    QObject* object = nullptr;
    try {
        object = v.toObject();
    } catch (...) {
        rethrowHere();
    }
    const bool matches = object && inherits(object->metaObject(), className_);
    if (!cast_) return matches;
    if (!object) return v;
    if (!matches) fail(QStringLiteral("Invalid class typecast: %1 is not a %2").arg(objectLabel(object), className_));
    return v;
}

} // namespace jx::script
