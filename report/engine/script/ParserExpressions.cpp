#include "report/engine/script/Aggregate.h"
#include "report/engine/script/ExpressionNodes.h"
#include "report/engine/script/Parser.h"
#include "report/engine/script/ScriptHost.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

namespace jx::script {
namespace {

struct SystemName {
    const char* name;
    SystemVariable variable;
};
const SystemName kSystemNames[] = {
    {"Page", SystemVariable::Page},
    {"Page#", SystemVariable::PageNumber},
    {"TotalPages", SystemVariable::TotalPages},
    {"TotalPages#", SystemVariable::TotalPages},
    {"Line", SystemVariable::Line},
    {"Line#", SystemVariable::LineNumber},
};

const SystemName* findSystemName(const QString& name) {
    for (const SystemName& s : kSystemNames)
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

bool is(const QString& name, const char* word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

// Constants of the language's own library.
struct NamedConstant {
    const char* name;
    qint64 value;
};
const NamedConstant kConstants[] = {
    {"rfReplaceAll", 1}, {"rfIgnoreCase", 2},
    {"varEmpty", 0}, {"varNull", 1}, {"varSmallint", 2}, {"varInteger", 3}, {"varSingle", 4},
    {"varDouble", 5}, {"varCurrency", 6}, {"varDate", 7}, {"varOleStr", 8}, {"varBoolean", 11},
    {"varVariant", 12}, {"varByte", 17}, {"varInt64", 20}, {"varString", 0x100},
    {"mrNone", 0}, {"mrOk", 1}, {"mrCancel", 2}, {"mrAbort", 3}, {"mrRetry", 4}, {"mrIgnore", 5},
    {"mrYes", 6}, {"mrNo", 7}, {"mrAll", 8}, {"mrNoToAll", 9}, {"mrYesToAll", 10},
    {"dupIgnore", 0}, {"dupAccept", 1}, {"dupError", 2},
    {"MaxInt", 2147483647}, {"MaxLongInt", 2147483647},
    {"mtWarning", 0}, {"mtError", 1}, {"mtInformation", 2}, {"mtConfirmation", 3}, {"mtCustom", 4},
    {"mbYes", 0}, {"mbNo", 1}, {"mbOK", 2}, {"mbCancel", 3}, {"mbAbort", 4}, {"mbRetry", 5}, {"mbIgnore", 6},
    {"mbAll", 7}, {"mbNoToAll", 8}, {"mbYesToAll", 9}, {"mbHelp", 10}, {"mbClose", 11},
};

const NamedConstant* findConstant(const QString& name) {
    for (const NamedConstant& c : kConstants)
        if (is(name, c.name)) return &c;
    return nullptr;
}

std::optional<AggregateKind> aggregateKind(const QString& name) {
    if (is(name, "SUM")) return AggregateKind::Sum;
    if (is(name, "COUNT")) return AggregateKind::Count;
    if (is(name, "AVG")) return AggregateKind::Avg;
    if (is(name, "MIN")) return AggregateKind::Min;
    if (is(name, "MAX")) return AggregateKind::Max;
    return std::nullopt;
}

} // namespace

std::unique_ptr<Expression> Parser::parseExpression() {
    expressionMode_ = true;
    advance();
    if (tok_.kind == Tok::End) fail(0, QStringLiteral("Empty expression"));
    ExprPtr root = parseExpr();
    if (tok_.kind != Tok::End) expected(QStringLiteral("Operator or end of expression"));
    auto expression = std::make_unique<Expression>(context_.source, context_.program, std::move(root));
    for (auto& a : aggregates_) expression->addAggregate(std::move(a));
    return expression;
}

Signature Parser::parseDeclaration() {
    advance();
    if (tok_.kind != Tok::Function && tok_.kind != Tok::Procedure) expected(QStringLiteral("'function' or 'procedure'"));
    Signature sig = parseHeading();
    if (tok_.kind == Tok::Semicolon) advance();
    if (tok_.kind != Tok::End) expected(QStringLiteral("End of the declaration"));
    return sig;
}

// ---- operators ----

ExprPtr Parser::makeBinary(int pos, BinaryOp op, ExprPtr left, ExprPtr right) {
    const Value* a = left->constant();
    const Value* b = right->constant();
    if (a && b) {
        try {
            return std::make_unique<ConstantNode>(src(), left->pos, applyBinary(op, *a, *b));
        } catch (const Exception&) {
            // left for run time, which reports it at this place
        }
    }
    if (op == BinaryOp::And || op == BinaryOp::Or)
        return std::make_unique<ShortCircuitNode>(src(), pos, op == BinaryOp::And, std::move(left), std::move(right));
    return std::make_unique<BinaryNode>(src(), pos, op, std::move(left), std::move(right));
}

namespace {
constexpr int kMaxFactors = 1000;
}

void Parser::countFactor() {
    if (++factors_ > kMaxFactors) fail(tok_.offset, QStringLiteral("Expression too long"));
}

ExprPtr Parser::parseExpr() {
    if (exprNesting_ == 0) factors_ = 0;
    ++exprNesting_;
    struct Leave {
        int& n;
        ~Leave() { --n; }
    } leave{exprNesting_};
    return parseRelation();
}

ExprPtr Parser::parseRelation() {
    ExprPtr left = parseSimpleExpr();
    for (;;) {
        BinaryOp op;
        switch (tok_.kind) {
        case Tok::Equal: op = BinaryOp::Equal; break;
        case Tok::NotEqual: op = BinaryOp::NotEqual; break;
        case Tok::Less: op = BinaryOp::Less; break;
        case Tok::Greater: op = BinaryOp::Greater; break;
        case Tok::LessEqual: op = BinaryOp::LessEqual; break;
        case Tok::GreaterEqual: op = BinaryOp::GreaterEqual; break;
        case Tok::In: op = BinaryOp::In; break;
        case Tok::Identifier:
            if (is(tok_.text, "is")) {
                left = parseClassCheck(std::move(left), false);
                continue;
            }
            return left;
        default: return left;
        }
        const int pos = tok_.offset;
        advance();
        left = makeBinary(pos, op, std::move(left), parseSimpleExpr());
    }
}

ExprPtr Parser::parseSimpleExpr() {
    ExprPtr left = parseTerm();
    for (;;) {
        BinaryOp op;
        switch (tok_.kind) {
        case Tok::Plus: op = BinaryOp::Add; break;
        case Tok::Minus: op = BinaryOp::Subtract; break;
        case Tok::Or: op = BinaryOp::Or; break;
        case Tok::Xor: op = BinaryOp::Xor; break;
        default: return left;
        }
        const int pos = tok_.offset;
        advance();
        left = makeBinary(pos, op, std::move(left), parseTerm());
    }
}

ExprPtr Parser::parseTerm() {
    ExprPtr left = parseFactor();
    for (;;) {
        BinaryOp op;
        switch (tok_.kind) {
        case Tok::Star: op = BinaryOp::Multiply; break;
        case Tok::Slash: op = BinaryOp::Divide; break;
        case Tok::Div: op = BinaryOp::IntDivide; break;
        case Tok::Mod: op = BinaryOp::Modulo; break;
        case Tok::And: op = BinaryOp::And; break;
        case Tok::Shl: op = BinaryOp::Shl; break;
        case Tok::Shr: op = BinaryOp::Shr; break;
        case Tok::Identifier:
            if (is(tok_.text, "as")) {
                left = parseClassCheck(std::move(left), true);
                continue;
            }
            return left;
        default: return left;
        }
        const int pos = tok_.offset;
        advance();
        left = makeBinary(pos, op, std::move(left), parseFactor());
    }
}

ExprPtr Parser::parseFactor() {
    countFactor();
    const int pos = tok_.offset;
    if (tok_.kind == Tok::Not || tok_.kind == Tok::Minus) {
        const bool isNot = tok_.kind == Tok::Not;
        advance();
        ExprPtr operand = parseFactor();
        if (const Value* v = operand->constant()) {
            try {
                return std::make_unique<ConstantNode>(src(), pos, isNot ? logicalNot(*v) : negate(*v));
            } catch (const Exception&) {
            }
        }
        if (isNot) return std::make_unique<NotNode>(src(), pos, std::move(operand));
        return std::make_unique<NegateNode>(src(), pos, std::move(operand));
    }
    if (tok_.kind == Tok::Plus) {
        advance();
        return parseFactor();
    }
    return parsePostfix(parsePrimary());
}

// x is TClass, x as TClass
ExprPtr Parser::parseClassCheck(ExprPtr operand, bool cast) {
    const int pos = tok_.offset;
    advance();
    const QString className = expectIdentifier("Class name");
    return std::make_unique<ClassCheckNode>(src(), pos, std::move(operand), className, cast);
}

// ---- operands ----

ExprPtr Parser::parsePrimary() {
    const Token t = tok_;
    switch (t.kind) {
    case Tok::Integer: advance(); return std::make_unique<ConstantNode>(src(), t.offset, Value(t.integer));
    case Tok::Float: advance(); return std::make_unique<ConstantNode>(src(), t.offset, Value(t.real));
    case Tok::String: advance(); return std::make_unique<ConstantNode>(src(), t.offset, Value(t.text));
    case Tok::Nil: advance(); return std::make_unique<ConstantNode>(src(), t.offset, Value::object(nullptr));
    case Tok::LParen: {
        advance();
        ExprPtr e = parseExpr();
        expect(Tok::RParen, "')'");
        return e;
    }
    case Tok::Less: return parseAngleReference();
    case Tok::Identifier: return parseIdentifier();
    case Tok::LBracket: return parseSet();
    case Tok::Unsupported: fail(t.offset, QStringLiteral("'%1' is not supported").arg(t.text));
    default: expected(QStringLiteral("Expression"));
    }
}

ExprPtr Parser::parsePostfix(ExprPtr base) {
    for (;;) {
        if (tok_.kind == Tok::Dot) {
            countFactor();
            advance();
            const Token name = tok_;
            if (name.kind != Tok::Identifier && name.kind < Tok::And) expected(QStringLiteral("Property name"));
            advance();
            if (tok_.kind == Tok::LParen)
                base = std::make_unique<MethodCallNode>(src(), name.offset, std::move(base), name.text, parseArgs());
            else if (tok_.kind == Tok::LBracket)
                base = std::make_unique<IndexedPropertyNode>(src(), name.offset, std::move(base), name.text, parseIndexes());
            else
                base = std::make_unique<PropertyNode>(src(), name.offset, std::move(base), name.text);
        } else if (tok_.kind == Tok::LBracket) {
            // a[i, j] is a[i][j].
            const int pos = tok_.offset;
            for (ExprPtr& index : parseIndexes()) base = std::make_unique<IndexNode>(src(), pos, std::move(base), std::move(index));
        } else {
            return base;
        }
    }
}

std::vector<ExprPtr> Parser::parseIndexes() {
    expect(Tok::LBracket, "'['");
    std::vector<ExprPtr> indexes;
    for (;;) {
        countFactor();
        indexes.push_back(parseExpr());
        if (tok_.kind != Tok::Comma) break;
        advance();
    }
    expect(Tok::RBracket, "']'");
    return indexes;
}

// [a, b, lo..hi]
ExprPtr Parser::parseSet() {
    const int pos = tok_.offset;
    advance();
    std::vector<std::pair<ExprPtr, ExprPtr>> elements;
    while (tok_.kind != Tok::RBracket) {
        countFactor();
        ExprPtr low = parseExpr();
        ExprPtr high;
        if (tok_.kind == Tok::DotDot) {
            advance();
            high = parseExpr();
        }
        elements.emplace_back(std::move(low), std::move(high));
        if (tok_.kind == Tok::Comma) {
            advance();
            continue;
        }
        if (tok_.kind != Tok::RBracket) expected(QStringLiteral("']'"));
    }
    advance();
    return std::make_unique<SetNode>(src(), pos, std::move(elements));
}

// <DataSet."Field">, <Variable>, <Page#>
ExprPtr Parser::parseAngleReference() {
    const int pos = tok_.offset;
    const QString body = lexer_.scanAngleBody(pos).trimmed();
    advance();
    const qsizetype dot = body.indexOf(QLatin1String(".\""));
    if (dot > 0 && body.size() > dot + 2 && body.endsWith(u'"')) {
        QString field = body.mid(dot + 2, body.size() - dot - 3);
        field.replace(QLatin1String("\"\""), QLatin1String("\""));
        return std::make_unique<FieldNode>(src(), pos, body.left(dot).trimmed(), field);
    }
    if (body.isEmpty()) fail(pos, QStringLiteral("Empty reference '<>'"));
    if (const SystemName* s = findSystemName(body)) return std::make_unique<SystemVariableNode>(src(), pos, s->variable);
    if (is(body, "Date") || is(body, "Time") || is(body, "Now"))
        return std::make_unique<BuiltinCallNode>(src(), pos, findBuiltin(body), std::vector<ExprPtr>{});
    return std::make_unique<HostVariableNode>(src(), pos, body);
}

std::vector<ExprPtr> Parser::parseArgs() {
    std::vector<ExprPtr> args;
    expect(Tok::LParen, "'('");
    if (tok_.kind == Tok::RParen) {
        advance();
        return args;
    }
    for (;;) {
        args.push_back(parseExpr());
        if (tok_.kind == Tok::Comma) {
            advance();
            continue;
        }
        expect(Tok::RParen, "')'");
        return args;
    }
}

std::vector<ExprPtr> Parser::parseArgsIfAny() { return tok_.kind == Tok::LParen ? parseArgs() : std::vector<ExprPtr>{}; }

void Parser::checkArity(const Token& name, int count, int min, int max) const {
    if (count < min) fail(name.offset, QStringLiteral("Not enough actual parameters for '%1'").arg(name.text));
    if (count > max) fail(name.offset, QStringLiteral("Too many actual parameters for '%1'").arg(name.text));
}

void Parser::checkCallArgs(const Token& name, const Signature& sig, const std::vector<ExprPtr>& args) const {
    checkArity(name, int(args.size()), sig.requiredCount(), int(sig.params.size()));
    for (size_t i = 0; i < args.size(); ++i)
        if (sig.params[i].byReference && !args[i]->isAssignable())
            fail(args[i]->pos, QStringLiteral("Argument %1 of '%2' must be a variable").arg(i + 1).arg(name.text));
}

ExprPtr Parser::parseIdentifier() {
    const Token id = tok_;
    const QString& name = id.text;
    const int pos = id.offset;

    // DataSet."Field"
    {
        const int saved = lexer_.position();
        const Token dot = lexer_.next();
        if (dot.kind == Tok::Dot) {
            const Token field = lexer_.next();
            if (field.kind == Tok::QuotedName) {
                advance();
                return std::make_unique<FieldNode>(src(), pos, name, field.text);
            }
        }
        lexer_.setPosition(saved);
    }
    advance();
    const QString key = nameKey(name);
    for (auto it = exceptionNames_.rbegin(); it != exceptionNames_.rend(); ++it)
        if (it->key == key) return withObject(it->slot, pos);
    if (ExprPtr member = withMember(id, false)) return member;

    if (scope_) {
        const Routine& routine = *scope_->routine;
        if (routine.signature.isFunction && key == nameKey(routine.signature.name) && tok_.kind == Tok::Assign)
            return std::make_unique<LocalNode>(src(), pos, 0, routine.signature.resultType);
        const auto local = scope_->names.constFind(key);
        if (local != scope_->names.constEnd())
            return std::make_unique<LocalNode>(src(), pos, *local, routine.slotTypes[size_t(*local)]);
    }
    Program& program = *context_.program;
    if (const int g = program.findGlobal(name); g >= 0) {
        const GlobalVariable& v = program.globals[size_t(g)];
        return std::make_unique<GlobalNode>(src(), pos, g, v.type, v.isConstant);
    }
    if (const Routine* routine = program.findRoutine(name)) {
        std::vector<ExprPtr> args = parseArgsIfAny();
        checkCallArgs(id, routine->signature, args);
        return std::make_unique<ScriptCallNode>(src(), pos, routine, std::move(args));
    }
    if (tok_.kind == Tok::LParen) {
        if (is(name, "IIF")) {
            std::vector<ExprPtr> args = parseArgs();
            checkArity(id, int(args.size()), 3, 3);
            return std::make_unique<IifNode>(src(), pos, std::move(args[0]), std::move(args[1]), std::move(args[2]));
        }
        if (const auto kind = aggregateKind(name)) {
            // MIN and MAX are also the functions of two values (Max(a, 1.5)): in
            // scripts always, in expressions when they are no aggregate.
            if (*kind != AggregateKind::Min && *kind != AggregateKind::Max) return parseAggregate(id);
            if (expressionMode_) {
                const int saved = lexer_.position();
                const Token at = tok_;
                const size_t aggregates = aggregates_.size();
                const int factors = factors_;
                const bool inAggregate = inAggregate_;
                try {
                    return parseAggregate(id);
                } catch (const ScriptError&) {
                    lexer_.setPosition(saved);
                    tok_ = at;
                    aggregates_.resize(aggregates);
                    factors_ = factors;
                    inAggregate_ = inAggregate;
                }
            }
        }
        if (const VarType type = varTypeOf(name); type != VarType::Object) {
            std::vector<ExprPtr> args = parseArgs();
            checkArity(id, int(args.size()), 1, 1);
            return std::make_unique<CastNode>(src(), pos, type, std::move(args[0]));
        }
    }
    const Builtin* builtin = findBuiltin(name);
    if (builtin && context_.host) {
        // A report object or variable of a built-in's name (a memo "Odd", "Date")
        // is meant where the name is not called: Odd.Visible, Date.Text := ...
        const bool called = tok_.kind == Tok::LParen || (builtin->minArgs == 0 && tok_.kind != Tok::Dot &&
                                                         tok_.kind != Tok::Assign && tok_.kind != Tok::LBracket);
        if (!called) {
            try {
                if (context_.host->variableSlot(name) >= 0 || context_.host->findObject(name)) builtin = nullptr;
            } catch (const Exception&) {
            }
        }
    }
    if (builtin) {
        std::vector<ExprPtr> args = parseArgsIfAny();
        checkArity(id, int(args.size()), builtin->minArgs, builtin->maxArgs);
        for (size_t i = 0; i < args.size(); ++i)
            if ((builtin->byReference & (1u << i)) && !args[i]->isAssignable())
                fail(args[i]->pos, QStringLiteral("Argument %1 of '%2' must be a variable").arg(i + 1).arg(name));
        return std::make_unique<BuiltinCallNode>(src(), pos, builtin, std::move(args));
    }
    if (is(name, "True")) return std::make_unique<ConstantNode>(src(), pos, Value(true));
    if (is(name, "False")) return std::make_unique<ConstantNode>(src(), pos, Value(false));
    if (is(name, "Null")) return std::make_unique<ConstantNode>(src(), pos, Value());
    if (is(name, "sLineBreak")) return std::make_unique<ConstantNode>(src(), pos, Value(QStringLiteral("\r\n")));
    if (const NamedConstant* c = findConstant(name)) return std::make_unique<ConstantNode>(src(), pos, Value(c->value));
    if (const SystemName* s = findSystemName(name)) return std::make_unique<SystemVariableNode>(src(), pos, s->variable);
    if (context_.functions) {
        if (auto f = context_.functions->value(key)) {
            std::vector<ExprPtr> args = parseArgsIfAny();
            checkCallArgs(id, f->signature, args);
            return std::make_unique<UserCallNode>(src(), pos, f, std::move(args));
        }
    }
    if (tok_.kind == Tok::Dot && ScriptObjects::canCreate(name)) {
        // TStringList.Create
        const Token member = peek();
        if (member.kind == Tok::Identifier && is(member.text, "Create")) {
            advance();
            advance();
            checkArity(member, int(parseArgsIfAny().size()), 0, 0);
            return std::make_unique<CreateObjectNode>(src(), pos, name);
        }
    }
    if (ScriptHost* host = context_.host) {
        int slot = -1;
        QObject* object = nullptr;
        Value constant;
        bool isConstant = false;
        try {
            slot = host->variableSlot(name);
            if (slot < 0) object = host->findObject(name);
            if (slot < 0 && !object) isConstant = host->findConstant(name, constant);
        } catch (const Exception& e) {
            fail(pos, e.message());
        }
        if (slot >= 0) return std::make_unique<HostVariableNode>(src(), pos, name);
        if (object) return std::make_unique<ObjectNode>(src(), pos, name);
        if (isConstant) return std::make_unique<ConstantNode>(src(), pos, constant);
    }
    if (tok_.kind == Tok::LParen && name.size() > 1 && name.startsWith(u'T', Qt::CaseInsensitive)) {
        // A class typecast: TfrxMemoView(Sender).
        std::vector<ExprPtr> args = parseArgs();
        checkArity(id, int(args.size()), 1, 1);
        return std::make_unique<CastNode>(src(), pos, VarType::Object, std::move(args[0]));
    }
    if (ExprPtr member = withMember(id, true)) return member;
    fail(pos, QStringLiteral("Undeclared identifier: '%1'").arg(name));
}

namespace {

bool hasMember(const QMetaObject& meta, const QString& name) {
    for (int i = 0; i < meta.propertyCount(); ++i)
        if (name.compare(QLatin1String(meta.property(i).name()), Qt::CaseInsensitive) == 0) return true;
    for (int i = QObject::staticMetaObject.methodCount(); i < meta.methodCount(); ++i) {
        const QMetaMethod m = meta.method(i);
        if (m.access() == QMetaMethod::Public && m.methodType() != QMetaMethod::Signal &&
            name.compare(QLatin1String(m.name()), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

// The class of a with-object when compiling can tell: a report object by
// name, or a property of one whose type is a class or a gadget.
const QMetaObject* Parser::staticMetaOf(const ExprNode& node) const {
    if (const auto* object = dynamic_cast<const ObjectNode*>(&node)) {
        if (!context_.host) return nullptr;
        try {
            QObject* found = context_.host->findObject(object->name());
            return found ? found->metaObject() : nullptr;
        } catch (const Exception&) {
            return nullptr;
        }
    }
    // The object of an open with-statement (with Memo1, Frame do).
    const auto* local = dynamic_cast<const LocalNode*>(&node);
    const auto* global = dynamic_cast<const GlobalNode*>(&node);
    if (local || global) {
        for (const WithScope& with : withs_)
            if (with.local == bool(local) && with.slot == (local ? local->slot() : global->slot())) return with.meta;
        return nullptr;
    }
    if (const auto* property = dynamic_cast<const PropertyNode*>(&node)) {
        const QMetaObject* owner = staticMetaOf(property->object());
        if (!owner) return nullptr;
        for (int i = 0; i < owner->propertyCount(); ++i)
            if (property->name().compare(QLatin1String(owner->property(i).name()), Qt::CaseInsensitive) == 0)
                return owner->property(i).metaType().metaObject();
    }
    return nullptr;
}

// A member of an open with-object: those its class is known to have, or
// (fallback) anything, of the innermost one.
ExprPtr Parser::withMember(const Token& name, bool fallback) {
    const WithScope* with = nullptr;
    if (fallback) {
        if (!withs_.empty()) with = &withs_.back();
    } else {
        // Innermost first; one whose members are known only when run hides the outer ones.
        for (auto it = withs_.rbegin(); it != withs_.rend() && !with && it->meta; ++it)
            if (hasMember(*it->meta, name.text)) with = &*it;
    }
    if (!with) return nullptr;
    ExprPtr object = withObject(*with, name.offset);
    if (tok_.kind == Tok::LParen) return std::make_unique<MethodCallNode>(src(), name.offset, std::move(object), name.text, parseArgs());
    if (tok_.kind == Tok::LBracket)
        return std::make_unique<IndexedPropertyNode>(src(), name.offset, std::move(object), name.text, parseIndexes());
    return std::make_unique<PropertyNode>(src(), name.offset, std::move(object), name.text);
}

// SUM(expr[, Band[, Flags]]), AVG, MIN, MAX; COUNT(Band[, Flags]).
ExprPtr Parser::parseAggregate(const Token& name) {
    const AggregateKind kind = *aggregateKind(name.text);
    if (!expressionMode_)
        fail(name.offset, QStringLiteral("'%1' can be used only in report expressions").arg(name.text.toUpper()));
    if (inAggregate_) fail(name.offset, QStringLiteral("Aggregate functions cannot be nested"));
    expect(Tok::LParen, "'('");
    std::shared_ptr<const Expression> argument;
    QString band;
    int flags = 0;
    bool needBand = kind == AggregateKind::Count;
    if (kind != AggregateKind::Count) {
        inAggregate_ = true;
        ExprPtr node = parseExpr();
        inAggregate_ = false;
        argument = std::make_shared<Expression>(context_.source, context_.program, std::move(node));
        needBand = false;
        if (tok_.kind == Tok::Comma) {
            advance();
            needBand = true;
        }
    }
    if (needBand && !(kind == AggregateKind::Count && tok_.kind == Tok::RParen)) {
        band = expectIdentifier("Band name");
        if (tok_.kind == Tok::Comma) {
            advance();
            const int flagsPos = tok_.offset;
            ExprPtr f = parseExpr();
            const Value* v = f->constant();
            if (!v || v->type() != ValueType::Integer) fail(flagsPos, QStringLiteral("Aggregate flags must be an integer constant"));
            flags = int(v->asInt());
        }
    }
    if (tok_.kind != Tok::RParen) expected(QStringLiteral("')'"));
    const int end = tok_.offset + 1;
    advance();
    auto aggregate = std::make_shared<const Aggregate>(kind, std::move(argument), band, flags,
                                                       context_.source->text.mid(name.offset, end - name.offset));
    aggregates_.push_back(aggregate);
    return std::make_unique<AggregateNode>(src(), name.offset, std::move(aggregate));
}

} // namespace jx::script
