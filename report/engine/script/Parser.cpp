#include "report/engine/script/Parser.h"

#include "report/engine/script/Aggregate.h"
#include "report/engine/script/ExpressionNodes.h"
#include "report/engine/script/StatementNodes.h"

namespace jx::script {
namespace {

bool is(const QString& name, const char* word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

} // namespace

Parser::Parser(CompileContext context) : context_(std::move(context)), lexer_(*context_.source) {}

// ---- tokens ----

Token Parser::peek() {
    const int saved = lexer_.position();
    Token t = lexer_.next();
    lexer_.setPosition(saved);
    return t;
}

void Parser::fail(int offset, const QString& detail) const { throw ScriptError::at(*context_.source, offset, detail); }

void Parser::expected(const QString& what) const {
    fail(tok_.offset, QStringLiteral("%1 expected but %2 found").arg(what, describeToken(tok_)));
}

void Parser::expect(Tok kind, const char* what) {
    if (tok_.kind != kind) expected(QString::fromUtf8(what));
    advance();
}

QString Parser::expectIdentifier(const char* what) {
    if (tok_.kind != Tok::Identifier) expected(QString::fromUtf8(what));
    QString name = tok_.text;
    advance();
    return name;
}

// ---- declarations ----

void Parser::parseProgram() {
    collectHeadings();
    lexer_.setPosition(0);
    advance();
    // "program Name;" may open the script.
    if (tok_.kind == Tok::Identifier && tok_.text.compare(QLatin1String("program"), Qt::CaseInsensitive) == 0) {
        advance();
        expectIdentifier("Program name");
        expect(Tok::Semicolon, "';'");
    }
    for (;;) {
        switch (tok_.kind) {
        case Tok::Var: parseGlobalVars(); continue;
        case Tok::Const: parseGlobalConsts(); continue;
        case Tok::Procedure:
        case Tok::Function: parseRoutine(); continue;
        case Tok::Begin: {
            context_.program->main = parseCompound();
            if (tok_.kind != Tok::Dot) expected(QStringLiteral("'.'"));
            break; // text after "end." is not read
        }
        case Tok::End: break;
        case Tok::Unsupported: fail(tok_.offset, QStringLiteral("'%1' is not supported").arg(tok_.text));
        default: expected(QStringLiteral("Declaration or 'begin'"));
        }
        break;
    }
    for (const auto& routine : context_.program->routines)
        if (!routine->body) fail(routine->pos, QStringLiteral("'%1' has no body").arg(routine->signature.name));
}

// Routines may be called above their own text: their headings are read first.
void Parser::collectHeadings() {
    Program& program = *context_.program;
    advance();
    while (tok_.kind != Tok::End) {
        if (tok_.kind == Tok::EndKw) {
            advance();
            if (tok_.kind == Tok::Dot) return; // "end." closes the script
            continue;
        }
        if (tok_.kind != Tok::Procedure && tok_.kind != Tok::Function) {
            advance();
            continue;
        }
        const int pos = tok_.offset;
        auto routine = std::make_unique<Routine>();
        routine->pos = pos;
        routine->signature = parseHeading();
        const QString key = nameKey(routine->signature.name);
        if (program.routineIndex.contains(key))
            fail(pos, QStringLiteral("Identifier redeclared: '%1'").arg(routine->signature.name));
        program.routineIndex.insert(key, routine.get());
        routineOrder_.push_back(routine.get());
        program.routines.push_back(std::move(routine));
    }
}

Signature Parser::parseHeading() {
    Signature sig;
    sig.isFunction = tok_.kind == Tok::Function;
    advance();
    sig.name = expectIdentifier("Routine name");
    if (tok_.kind == Tok::LParen) {
        advance();
        while (tok_.kind != Tok::RParen) {
            bool byReference = false;
            if (tok_.kind == Tok::Var) {
                byReference = true;
                advance();
            } else if (tok_.kind == Tok::Const) {
                advance();
            } else if (tok_.kind == Tok::Identifier && is(tok_.text, "out") && peek().kind == Tok::Identifier) {
                byReference = true;
                advance();
            }
            std::vector<std::pair<QString, int>> names;
            for (;;) {
                const int pos = tok_.offset;
                names.emplace_back(expectIdentifier("Parameter name"), pos);
                if (tok_.kind != Tok::Comma) break;
                advance();
            }
            Parameter p;
            p.byReference = byReference;
            if (tok_.kind == Tok::Colon) {
                advance();
                p.type = parseTypeName(p.typeName);
            }
            if (tok_.kind == Tok::Equal) {
                advance();
                p.hasDefault = true;
                p.defaultValue = convertTo(parseConstantLiteral(), p.type);
            }
            for (const auto& [name, pos] : names) {
                for (const Parameter& other : sig.params)
                    if (nameKey(other.name) == nameKey(name)) fail(pos, QStringLiteral("Identifier redeclared: '%1'").arg(name));
                p.name = name;
                sig.params.push_back(p);
            }
            if (tok_.kind == Tok::Semicolon) {
                advance();
                continue;
            }
            if (tok_.kind != Tok::RParen) expected(QStringLiteral("')'"));
        }
        advance();
    }
    if (sig.isFunction) {
        expect(Tok::Colon, "':'");
        sig.resultType = parseTypeName(sig.resultTypeName);
    }
    return sig;
}

VarType Parser::parseTypeName(QString& name, ArrayShape* shape) {
    if (tok_.kind == Tok::Unsupported) fail(tok_.offset, QStringLiteral("'%1' is not supported").arg(tok_.text));
    if (tok_.kind != Tok::Array) {
        name = expectIdentifier("Type name");
        return varTypeOf(name);
    }
    // array[lo..hi, ...] of T, array of T
    const int pos = tok_.offset;
    advance();
    ArrayShape array;
    if (tok_.kind == Tok::LBracket) {
        advance();
        for (;;) {
            const int boundPos = tok_.offset;
            const Value low = parseConstantLiteral();
            expect(Tok::DotDot, "'..'");
            const Value high = parseConstantLiteral();
            qint64 l = 0, h = 0;
            try {
                l = low.toInt();
                h = high.toInt();
            } catch (const Exception& e) {
                fail(boundPos, e.message());
            }
            if (h < l) fail(boundPos, QStringLiteral("Low bound exceeds high bound"));
            array.bounds.emplace_back(l, h);
            if (tok_.kind != Tok::Comma) break;
            advance();
        }
        expect(Tok::RBracket, "']'");
    }
    expect(Tok::Of, "'of'");
    QString elementName;
    ArrayShape inner;
    const VarType element = parseTypeName(elementName, &inner);
    if (element == VarType::Array && !array.bounds.empty() && !inner.bounds.empty()) {
        // array[a] of array[b] of T is array[a, b] of T.
        array.bounds.insert(array.bounds.end(), inner.bounds.begin(), inner.bounds.end());
        array.elementType = inner.elementType;
    } else {
        array.elementType = element;
    }
    qint64 total = 1;
    for (const auto& [l, h] : array.bounds) {
        const qint64 count = h - l + 1;
        if (count > ArrayNewNode::kMaxElements || (total *= count) > ArrayNewNode::kMaxElements)
            fail(pos, QStringLiteral("Array too large: more than %1 elements").arg(ArrayNewNode::kMaxElements));
    }
    name = QStringLiteral("array");
    if (shape) *shape = std::move(array);
    return VarType::Array;
}

// Arrays start with their elements; other variables with their type's empty value.
ExprPtr Parser::initialValue(VarType type, const ArrayShape& shape, int pos) {
    if (type != VarType::Array) return nullptr;
    return std::make_unique<ArrayNewNode>(src(), pos, shape);
}

Value Parser::parseConstantLiteral() {
    const int pos = tok_.offset;
    ExprPtr e = parseExpr();
    const Value* v = e->constant();
    if (!v) fail(pos, QStringLiteral("Constant expression expected"));
    return *v;
}

void Parser::checkFree(const QString& name, int pos, const Scope* scope) const {
    const QString key = nameKey(name);
    const bool taken = scope ? scope->names.contains(key)
                             : context_.program->globalIndex.contains(key) || context_.program->routineIndex.contains(key);
    if (taken) fail(pos, QStringLiteral("Identifier redeclared: '%1'").arg(name));
}

void Parser::declareGlobal(const QString& name, int pos, VarType type, bool isConstant, ExprPtr init) {
    Program& program = *context_.program;
    checkFree(name, pos, nullptr);
    const int slot = int(program.globals.size());
    program.globals.push_back({name, type, isConstant});
    program.globalIndex.insert(nameKey(name), slot);
    program.globalValues.push_back(defaultValue(type));
    if (init) {
        auto target = std::make_unique<GlobalNode>(src(), pos, slot, type, false);
        program.initializers.push_back(std::make_unique<AssignNode>(src(), pos, std::move(target), std::move(init)));
    }
}

void Parser::parseGlobalVars() {
    advance();
    while (tok_.kind == Tok::Identifier) {
        std::vector<std::pair<QString, int>> names;
        for (;;) {
            const int pos = tok_.offset;
            names.emplace_back(expectIdentifier("Variable name"), pos);
            if (tok_.kind != Tok::Comma) break;
            advance();
        }
        expect(Tok::Colon, "':'");
        QString typeName;
        ArrayShape shape;
        const VarType type = parseTypeName(typeName, &shape);
        const int initPos = tok_.offset;
        ExprPtr init;
        if (tok_.kind == Tok::Equal) {
            advance();
            init = parseExpr();
        }
        expect(Tok::Semicolon, "';'");
        if (init && names.size() > 1) fail(initPos, QStringLiteral("Only one variable can be initialized"));
        for (auto& [name, pos] : names)
            declareGlobal(name, pos, type, false, init ? std::move(init) : initialValue(type, shape, pos));
    }
}

void Parser::parseGlobalConsts() {
    advance();
    while (tok_.kind == Tok::Identifier) {
        const int pos = tok_.offset;
        const QString name = expectIdentifier("Constant name");
        VarType type = VarType::Variant;
        if (tok_.kind == Tok::Colon) {
            advance();
            QString typeName;
            type = parseTypeName(typeName);
        }
        expect(Tok::Equal, "'='");
        ExprPtr value = parseExpr();
        expect(Tok::Semicolon, "';'");
        declareGlobal(name, pos, type, true, std::move(value));
    }
}

void Parser::parseRoutine() {
    Routine* routine = routineOrder_.at(nextRoutine_++);
    parseHeading(); // read once more; collectHeadings kept the result
    expect(Tok::Semicolon, "';'");
    const Signature& sig = routine->signature;
    Scope scope;
    scope.routine = routine;
    if (sig.isFunction) {
        scope.names.insert(nameKey(QStringLiteral("Result")), 0);
        routine->slotTypes.push_back(sig.resultType);
    }
    routine->firstParamSlot = int(routine->slotTypes.size());
    for (const Parameter& p : sig.params) {
        scope.names.insert(nameKey(p.name), int(routine->slotTypes.size()));
        routine->slotTypes.push_back(p.type);
    }
    scope_ = &scope;
    while (tok_.kind == Tok::Var || tok_.kind == Tok::Const) parseLocalVars(scope, tok_.kind == Tok::Const);
    if (tok_.kind == Tok::Procedure || tok_.kind == Tok::Function)
        fail(tok_.offset, QStringLiteral("Nested procedures and functions are not supported; declare '%1' outside '%2'")
                              .arg(peek().text, sig.name));
    if (tok_.kind != Tok::Begin) expected(QStringLiteral("'begin'"));
    routine->body = parseCompound();
    scope_ = nullptr;
    expect(Tok::Semicolon, "';'");
}

void Parser::parseLocalVars(Scope& scope, bool constants) {
    Routine& routine = *scope.routine;
    advance();
    while (tok_.kind == Tok::Identifier) {
        std::vector<std::pair<QString, int>> names;
        for (;;) {
            const int pos = tok_.offset;
            names.emplace_back(expectIdentifier(constants ? "Constant name" : "Variable name"), pos);
            if (constants || tok_.kind != Tok::Comma) break;
            advance();
        }
        VarType type = VarType::Variant;
        ArrayShape shape;
        if (tok_.kind == Tok::Colon || !constants) {
            expect(Tok::Colon, "':'");
            QString typeName;
            type = parseTypeName(typeName, &shape);
        }
        const int initPos = tok_.offset;
        ExprPtr init;
        if (tok_.kind == Tok::Equal) {
            advance();
            init = parseExpr();
        } else if (constants) {
            expected(QStringLiteral("'='"));
        }
        expect(Tok::Semicolon, "';'");
        if (init && names.size() > 1) fail(initPos, QStringLiteral("Only one variable can be initialized"));
        for (auto& [name, pos] : names) {
            checkFree(name, pos, &scope);
            scope.names.insert(nameKey(name), int(routine.slotTypes.size()));
            routine.slotTypes.push_back(type);
            routine.localInits.push_back(init ? std::move(init) : initialValue(type, shape, pos));
        }
    }
}

} // namespace jx::script
