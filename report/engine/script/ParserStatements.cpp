#include "report/engine/script/ExpressionNodes.h"
#include "report/engine/script/Parser.h"
#include "report/engine/script/StatementNodes.h"

namespace jx::script {
namespace {

bool is(const QString& name, const char* word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

// Tokens that end a statement, so that one before them is empty.
bool endsStatement(Tok kind) {
    switch (kind) {
    case Tok::Semicolon:
    case Tok::EndKw:
    case Tok::Else:
    case Tok::Until:
    case Tok::Except:
    case Tok::Finally:
    case Tok::End: return true;
    default: return false;
    }
}

} // namespace

StmtPtr Parser::parseCompound() {
    const int pos = tok_.offset;
    expect(Tok::Begin, "'begin'");
    std::vector<StmtPtr> list = parseStatementList({Tok::EndKw});
    expect(Tok::EndKw, "'end'");
    return std::make_unique<CompoundNode>(src(), pos, std::move(list));
}

std::vector<StmtPtr> Parser::parseStatementList(std::initializer_list<Tok> terminators) {
    std::vector<StmtPtr> list;
    for (;;) {
        if (StmtPtr s = parseStatement()) list.push_back(std::move(s));
        if (tok_.kind == Tok::Semicolon) {
            advance();
            continue;
        }
        for (Tok t : terminators)
            if (tok_.kind == t) return list;
        expected(QStringLiteral("';'"));
    }
}

StmtPtr Parser::parseStatement() {
    if (statementNesting_ >= 200) fail(tok_.offset, QStringLiteral("Statements nested too deeply"));
    ++statementNesting_;
    struct Leave {
        int& n;
        ~Leave() { --n; }
    } leave{statementNesting_};
    if (endsStatement(tok_.kind)) return nullptr; // empty statement
    switch (tok_.kind) {
    case Tok::Begin: return parseCompound();
    case Tok::If: return parseIf();
    case Tok::While: return parseWhile();
    case Tok::Repeat: return parseRepeat();
    case Tok::For: return parseFor();
    case Tok::Case: return parseCase();
    case Tok::With: return parseWith();
    case Tok::Try: return parseTry();
    case Tok::Raise: return parseRaise();
    case Tok::Unsupported: fail(tok_.offset, QStringLiteral("'%1' is not supported").arg(tok_.text));
    case Tok::Identifier: {
        const QString& name = tok_.text;
        const bool shadowed = (scope_ && scope_->names.contains(nameKey(name))) ||
                              context_.program->findGlobal(name) >= 0 || context_.program->findRoutine(name);
        if (!shadowed) {
            if (is(name, "Exit")) return parseExit();
            if (is(name, "Break") || is(name, "Continue")) {
                if (loopDepth_ == 0) fail(tok_.offset, QStringLiteral("'%1' outside of a loop").arg(name));
                const int pos = tok_.offset;
                const Flow flow = is(name, "Break") ? Flow::Break : Flow::Continue;
                advance();
                return std::make_unique<JumpNode>(src(), pos, flow);
            }
            if ((is(name, "Inc") || is(name, "Dec")) && peek().kind == Tok::LParen) return parseIncDec(is(name, "Dec"));
        }
        return parseSimpleStatement();
    }
    default: return parseSimpleStatement();
    }
}

StmtPtr Parser::parseSimpleStatement() {
    const int pos = tok_.offset;
    ExprPtr e = parseExpr();
    if (tok_.kind == Tok::Assign) {
        if (!e->isAssignable()) fail(pos, QStringLiteral("Left side cannot be assigned to"));
        const int assignPos = tok_.offset;
        advance();
        ExprPtr value = parseExpr();
        return std::make_unique<AssignNode>(src(), assignPos, std::move(e), std::move(value));
    }
    if (auto* property = dynamic_cast<PropertyNode*>(e.get())) {
        // Object.Method without parentheses.
        const QString name = property->name();
        const int at = property->pos;
        e = std::make_unique<MethodCallNode>(src(), at, property->releaseObject(), name, std::vector<ExprPtr>{});
    }
    if (!e->isCall()) fail(pos, QStringLiteral("Statement expected but expression found"));
    return std::make_unique<CallStatementNode>(src(), pos, std::move(e));
}

StmtPtr Parser::parseIf() {
    const int pos = tok_.offset;
    advance();
    ExprPtr condition = parseExpr();
    expect(Tok::Then, "'then'");
    StmtPtr then = parseStatement();
    StmtPtr otherwise;
    if (tok_.kind == Tok::Else) {
        advance();
        otherwise = parseStatement();
    }
    return std::make_unique<IfNode>(src(), pos, std::move(condition), std::move(then), std::move(otherwise));
}

StmtPtr Parser::loopBody() {
    ++loopDepth_;
    StmtPtr body = parseStatement();
    --loopDepth_;
    return body;
}

StmtPtr Parser::parseWhile() {
    const int pos = tok_.offset;
    advance();
    ExprPtr condition = parseExpr();
    expect(Tok::Do, "'do'");
    StmtPtr body = loopBody();
    return std::make_unique<WhileNode>(src(), pos, std::move(condition), std::move(body));
}

StmtPtr Parser::parseRepeat() {
    const int pos = tok_.offset;
    advance();
    ++loopDepth_;
    std::vector<StmtPtr> body = parseStatementList({Tok::Until});
    --loopDepth_;
    expect(Tok::Until, "'until'");
    ExprPtr condition = parseExpr();
    return std::make_unique<RepeatNode>(src(), pos, std::move(body), std::move(condition));
}

StmtPtr Parser::parseFor() {
    const int pos = tok_.offset;
    advance();
    const int varPos = tok_.offset;
    if (tok_.kind != Tok::Identifier) expected(QStringLiteral("Loop variable"));
    ExprPtr variable = parseIdentifier();
    if (!dynamic_cast<LocalNode*>(variable.get()) && !dynamic_cast<GlobalNode*>(variable.get()))
        fail(varPos, QStringLiteral("The loop variable must be a variable of the script"));
    if (!variable->isAssignable()) fail(varPos, QStringLiteral("Left side cannot be assigned to"));
    expect(Tok::Assign, "':='");
    ExprPtr from = parseExpr();
    bool down = false;
    if (tok_.kind == Tok::Downto) down = true;
    else if (tok_.kind != Tok::To) expected(QStringLiteral("'to' or 'downto'"));
    advance();
    ExprPtr to = parseExpr();
    expect(Tok::Do, "'do'");
    StmtPtr body = loopBody();
    return std::make_unique<ForNode>(src(), pos, std::move(variable), std::move(from), std::move(to), down, std::move(body));
}

StmtPtr Parser::parseCase() {
    const int pos = tok_.offset;
    advance();
    ExprPtr selector = parseExpr();
    expect(Tok::Of, "'of'");
    std::vector<CaseBranch> branches;
    StmtPtr otherwise;
    while (tok_.kind != Tok::EndKw) {
        if (tok_.kind == Tok::Else) {
            const int elsePos = tok_.offset;
            advance();
            otherwise = std::make_unique<CompoundNode>(src(), elsePos, parseStatementList({Tok::EndKw}));
            break;
        }
        CaseBranch branch;
        for (;;) {
            ExprPtr low = parseExpr();
            ExprPtr high;
            if (tok_.kind == Tok::DotDot) {
                advance();
                high = parseExpr();
            }
            branch.labels.emplace_back(std::move(low), std::move(high));
            if (tok_.kind != Tok::Comma) break;
            advance();
        }
        expect(Tok::Colon, "':'");
        branch.body = parseStatement();
        branches.push_back(std::move(branch));
        if (tok_.kind == Tok::Semicolon) advance();
        else if (tok_.kind != Tok::EndKw && tok_.kind != Tok::Else) expected(QStringLiteral("';'"));
    }
    expect(Tok::EndKw, "'end'");
    return std::make_unique<CaseNode>(src(), pos, std::move(selector), std::move(branches), std::move(otherwise));
}

StmtPtr Parser::parseExit() {
    const int pos = tok_.offset;
    advance();
    auto jump = std::make_unique<JumpNode>(src(), pos, Flow::Exit);
    if (tok_.kind != Tok::LParen) return jump;
    advance();
    if (tok_.kind == Tok::RParen) {
        advance();
        return jump;
    }
    if (!scope_ || !scope_->routine->signature.isFunction) fail(tok_.offset, QStringLiteral("Exit with a value outside of a function"));
    const int valuePos = tok_.offset;
    ExprPtr value = parseExpr();
    expect(Tok::RParen, "')'");
    std::vector<StmtPtr> both;
    auto result = std::make_unique<LocalNode>(src(), valuePos, 0, scope_->routine->signature.resultType);
    both.push_back(std::make_unique<AssignNode>(src(), valuePos, std::move(result), std::move(value)));
    both.push_back(std::move(jump));
    return std::make_unique<CompoundNode>(src(), pos, std::move(both));
}

StmtPtr Parser::parseIncDec(bool decrement) {
    const int pos = tok_.offset;
    advance();
    expect(Tok::LParen, "'('");
    const int varPos = tok_.offset;
    ExprPtr variable = parseExpr();
    if (!variable->isAssignable()) fail(varPos, QStringLiteral("Variable required"));
    ExprPtr amount;
    if (tok_.kind == Tok::Comma) {
        advance();
        amount = parseExpr();
    }
    expect(Tok::RParen, "')'");
    return std::make_unique<IncNode>(src(), pos, std::move(variable), std::move(amount), decrement);
}

// with A, B do statement
StmtPtr Parser::parseWith() {
    const int pos = tok_.offset;
    advance();
    std::vector<StmtPtr> parts;
    const size_t outer = withs_.size();
    for (;;) {
        const int objectPos = tok_.offset;
        ExprPtr object = parseExpr();
        WithScope with = allocateWithSlot();
        with.meta = staticMetaOf(*object);
        parts.push_back(std::make_unique<AssignNode>(src(), objectPos, withObject(with, objectPos), std::move(object)));
        withs_.push_back(with);
        if (tok_.kind != Tok::Comma) break;
        advance();
    }
    expect(Tok::Do, "'do'");
    StmtPtr body = parseStatement();
    withs_.resize(outer);
    if (body) parts.push_back(std::move(body));
    return std::make_unique<CompoundNode>(src(), pos, std::move(parts));
}

Parser::WithScope Parser::allocateWithSlot() {
    WithScope with;
    if (scope_) {
        Routine& routine = *scope_->routine;
        with.local = true;
        with.slot = int(routine.slotTypes.size());
        routine.slotTypes.push_back(VarType::Variant);
        routine.localInits.push_back(nullptr);
    } else {
        Program& program = *context_.program;
        with.slot = int(program.globals.size());
        program.globals.push_back({QString(), VarType::Variant, false}); // no name: not for lookups
        program.globalValues.push_back(Value());
    }
    return with;
}

ExprPtr Parser::withObject(const WithScope& with, int pos) const {
    if (with.local) return std::make_unique<LocalNode>(src(), pos, with.slot, VarType::Variant);
    return std::make_unique<GlobalNode>(src(), pos, with.slot, VarType::Variant, false);
}

// try statements except statements end; try statements finally statements end
StmtPtr Parser::parseTry() {
    const int pos = tok_.offset;
    advance();
    std::vector<StmtPtr> body = parseStatementList({Tok::Except, Tok::Finally});
    if (tok_.kind == Tok::Finally) {
        advance();
        std::vector<StmtPtr> final = parseStatementList({Tok::EndKw});
        expect(Tok::EndKw, "'end'");
        return std::make_unique<TryFinallyNode>(src(), pos, std::move(body), std::move(final));
    }
    advance();
    std::vector<ExceptionHandler> on;
    while (tok_.kind == Tok::Identifier && is(tok_.text, "on") && peek().kind == Tok::Identifier) {
        // on [E:] Class do statement: every failure is an Exception, so the first one answers.
        advance();
        ExceptionHandler handler;
        QString variable;
        int variablePos = tok_.offset;
        QString className = expectIdentifier("Exception class");
        if (tok_.kind == Tok::Colon) {
            advance();
            variable = className;
            className = expectIdentifier("Exception class");
        }
        expect(Tok::Do, "'do'");
        const size_t outer = exceptionNames_.size();
        if (!variable.isEmpty()) {
            const WithScope slot = allocateWithSlot();
            handler.variable = withObject(slot, variablePos);
            exceptionNames_.push_back({nameKey(variable), slot});
        }
        handler.body = parseStatement();
        exceptionNames_.resize(outer);
        on.push_back(std::move(handler));
        if (tok_.kind == Tok::Semicolon) advance();
    }
    std::vector<StmtPtr> handler;
    if (on.empty()) {
        handler = parseStatementList({Tok::EndKw});
    } else if (tok_.kind == Tok::Else) {
        advance();
        handler = parseStatementList({Tok::EndKw});
    }
    expect(Tok::EndKw, "'end'");
    return std::make_unique<TryExceptNode>(src(), pos, std::move(body), std::move(handler), std::move(on));
}

// raise; raise 'text'; raise Exception.Create('text')
StmtPtr Parser::parseRaise() {
    const int pos = tok_.offset;
    advance();
    if (endsStatement(tok_.kind)) return std::make_unique<RaiseNode>(src(), pos, nullptr);
    if (tok_.kind == Tok::Identifier) {
        // The class of a new exception is not looked up: any X.Create(text) gives its text.
        const int saved = lexer_.position();
        const Token dot = lexer_.next();
        const Token create = lexer_.next();
        if (dot.kind == Tok::Dot && create.kind == Tok::Identifier && is(create.text, "Create")) {
            advance();
            std::vector<ExprPtr> args = parseArgs();
            checkArity(create, int(args.size()), 1, 1);
            return std::make_unique<RaiseNode>(src(), pos, std::move(args[0]));
        }
        lexer_.setPosition(saved);
    }
    return std::make_unique<RaiseNode>(src(), pos, parseExpr());
}

} // namespace jx::script
