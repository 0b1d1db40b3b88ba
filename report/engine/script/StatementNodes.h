#pragma once
// Statement nodes.
#include "report/engine/script/Ast.h"

namespace jx::script {

class CompoundNode final : public StmtNode {
public:
    CompoundNode(const Source* s, int pos, std::vector<StmtPtr> statements)
        : StmtNode(s, pos), statements_(std::move(statements)) {}
    Flow exec(Frame& f) const override;

private:
    std::vector<StmtPtr> statements_;
};

class AssignNode final : public StmtNode {
public:
    AssignNode(const Source* s, int pos, ExprPtr target, ExprPtr value)
        : StmtNode(s, pos), target_(std::move(target)), value_(std::move(value)) {}
    Flow exec(Frame& f) const override;

private:
    ExprPtr target_, value_;
};

// A call standing alone; its result is dropped.
class CallStatementNode final : public StmtNode {
public:
    CallStatementNode(const Source* s, int pos, ExprPtr call) : StmtNode(s, pos), call_(std::move(call)) {}
    Flow exec(Frame& f) const override;

private:
    ExprPtr call_;
};

class IfNode final : public StmtNode {
public:
    IfNode(const Source* s, int pos, ExprPtr condition, StmtPtr then, StmtPtr otherwise)
        : StmtNode(s, pos), condition_(std::move(condition)), then_(std::move(then)), else_(std::move(otherwise)) {}
    Flow exec(Frame& f) const override;

private:
    ExprPtr condition_;
    StmtPtr then_, else_;
};

class WhileNode final : public StmtNode {
public:
    WhileNode(const Source* s, int pos, ExprPtr condition, StmtPtr body)
        : StmtNode(s, pos), condition_(std::move(condition)), body_(std::move(body)) {}
    Flow exec(Frame& f) const override;

private:
    ExprPtr condition_;
    StmtPtr body_;
};

class RepeatNode final : public StmtNode {
public:
    RepeatNode(const Source* s, int pos, std::vector<StmtPtr> body, ExprPtr condition)
        : StmtNode(s, pos), body_(std::move(body)), condition_(std::move(condition)) {}
    Flow exec(Frame& f) const override;

private:
    std::vector<StmtPtr> body_;
    ExprPtr condition_;
};

// for v := a to|downto b do body: the bounds are evaluated once.
class ForNode final : public StmtNode {
public:
    ForNode(const Source* s, int pos, ExprPtr variable, ExprPtr from, ExprPtr to, bool down, StmtPtr body)
        : StmtNode(s, pos), variable_(std::move(variable)), from_(std::move(from)), to_(std::move(to)), down_(down),
          body_(std::move(body)) {}
    Flow exec(Frame& f) const override;

private:
    ExprPtr variable_, from_, to_;
    bool down_;
    StmtPtr body_;
};

struct CaseBranch {
    std::vector<std::pair<ExprPtr, ExprPtr>> labels; // value, or low and high of a range
    StmtPtr body;
};

class CaseNode final : public StmtNode {
public:
    CaseNode(const Source* s, int pos, ExprPtr selector, std::vector<CaseBranch> branches, StmtPtr otherwise)
        : StmtNode(s, pos), selector_(std::move(selector)), branches_(std::move(branches)), else_(std::move(otherwise)) {}
    Flow exec(Frame& f) const override;

private:
    ExprPtr selector_;
    std::vector<CaseBranch> branches_;
    StmtPtr else_;
};

// Exit, Break, Continue.
class JumpNode final : public StmtNode {
public:
    JumpNode(const Source* s, int pos, Flow flow) : StmtNode(s, pos), flow_(flow) {}
    Flow exec(Frame&) const override { return flow_; }

private:
    Flow flow_;
};

// Inc(v[, n]) / Dec(v[, n]).
class IncNode final : public StmtNode {
public:
    IncNode(const Source* s, int pos, ExprPtr variable, ExprPtr amount, bool decrement)
        : StmtNode(s, pos), variable_(std::move(variable)), amount_(std::move(amount)), decrement_(decrement) {}
    Flow exec(Frame& f) const override;

private:
    ExprPtr variable_, amount_;
    bool decrement_;
};

// try..except: a failure in the body runs the handler instead (the
// failure's message is ExceptionMessage there). With "on [E:] Class do"
// handlers the first one runs, E naming the failure (E.Message), else the
// statements after their 'else'. A run that has spent its step budget is
// never caught, so an endless loop still ends.
struct ExceptionHandler {
    ExprPtr variable; // the slot E is kept in; null without a name
    StmtPtr body;
};

class TryExceptNode final : public StmtNode {
public:
    TryExceptNode(const Source* s, int pos, std::vector<StmtPtr> body, std::vector<StmtPtr> handler,
                  std::vector<ExceptionHandler> on = {})
        : StmtNode(s, pos), body_(std::move(body)), handler_(std::move(handler)), on_(std::move(on)) {}
    Flow exec(Frame& f) const override;

private:
    std::vector<StmtPtr> body_, handler_; // handler_: the else part when there are 'on' handlers
    std::vector<ExceptionHandler> on_;
};

// try..finally: the final part runs however the body is left.
class TryFinallyNode final : public StmtNode {
public:
    TryFinallyNode(const Source* s, int pos, std::vector<StmtPtr> body, std::vector<StmtPtr> final)
        : StmtNode(s, pos), body_(std::move(body)), final_(std::move(final)) {}
    Flow exec(Frame& f) const override;

private:
    std::vector<StmtPtr> body_, final_;
};

// raise [message]: a failure with that message here; alone inside an except
// block, the failure being handled again.
class RaiseNode final : public StmtNode {
public:
    RaiseNode(const Source* s, int pos, ExprPtr message) : StmtNode(s, pos), message_(std::move(message)) {}
    Flow exec(Frame& f) const override;

private:
    ExprPtr message_;
};

} // namespace jx::script
