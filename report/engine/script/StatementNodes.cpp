#include "report/engine/script/StatementNodes.h"

#include "report/engine/script/Operators.h"
#include "report/engine/script/ScriptException.h"

namespace jx::script {
namespace {

bool condition(const Node& node, const ExprPtr& expr, Frame& f) {
    const Value v = expr->eval(f);
    if (v.type() == ValueType::Boolean) return v.asBool();
    try {
        return v.toBool();
    } catch (...) {
        node.rethrowHere();
    }
}

Flow runList(const std::vector<StmtPtr>& list, Frame& f) {
    for (const StmtPtr& s : list) {
        const Flow flow = s->exec(f);
        if (flow != Flow::Normal) return flow;
    }
    return Flow::Normal;
}

} // namespace

Flow CompoundNode::exec(Frame& f) const {
    for (const StmtPtr& s : statements_) {
        const Flow flow = s->exec(f);
        if (flow != Flow::Normal) return flow;
    }
    return Flow::Normal;
}

Flow AssignNode::exec(Frame& f) const {
    target_->assign(f, value_->eval(f));
    return Flow::Normal;
}

Flow CallStatementNode::exec(Frame& f) const {
    call_->eval(f);
    return Flow::Normal;
}

Flow IfNode::exec(Frame& f) const {
    if (condition(*this, condition_, f)) return then_ ? then_->exec(f) : Flow::Normal;
    return else_ ? else_->exec(f) : Flow::Normal;
}

Flow WhileNode::exec(Frame& f) const {
    while (condition(*this, condition_, f)) {
        step(*f.rt);
        const Flow flow = body_ ? body_->exec(f) : Flow::Normal;
        if (flow == Flow::Break) break;
        if (flow == Flow::Exit) return flow;
    }
    return Flow::Normal;
}

Flow RepeatNode::exec(Frame& f) const {
    for (;;) {
        step(*f.rt);
        for (const StmtPtr& s : body_) {
            const Flow flow = s->exec(f);
            if (flow == Flow::Break) return Flow::Normal;
            if (flow == Flow::Exit) return flow;
            if (flow == Flow::Continue) break;
        }
        if (condition(*this, condition_, f)) return Flow::Normal;
    }
}

Flow ForNode::exec(Frame& f) const {
    qint64 from, to;
    const Value a = from_->eval(f);
    const Value b = to_->eval(f);
    try {
        from = a.toInt();
        to = b.toInt();
    } catch (...) {
        rethrowHere();
    }
    if (down_ ? from < to : from > to) return Flow::Normal;
    for (qint64 i = from;; down_ ? --i : ++i) {
        step(*f.rt);
        variable_->assign(f, i);
        const Flow flow = body_ ? body_->exec(f) : Flow::Normal;
        if (flow == Flow::Break) break;
        if (flow == Flow::Exit) return flow;
        if (i == to) break;
    }
    return Flow::Normal;
}

Flow CaseNode::exec(Frame& f) const {
    const Value selector = selector_->eval(f);
    for (const CaseBranch& branch : branches_) {
        for (const auto& [low, high] : branch.labels) {
            const Value lo = low->eval(f);
            bool match;
            try {
                if (high) {
                    const Value hi = high->eval(f);
                    match = compareValues(selector, lo) >= 0 && compareValues(selector, hi) <= 0;
                } else {
                    match = valuesEqual(selector, lo);
                }
            } catch (...) {
                low->rethrowHere();
            }
            if (match) return branch.body ? branch.body->exec(f) : Flow::Normal;
        }
    }
    return else_ ? else_->exec(f) : Flow::Normal;
}

Flow IncNode::exec(Frame& f) const {
    const Value current = variable_->eval(f);
    const Value amount = amount_ ? amount_->eval(f) : Value(qint64(1));
    Value next;
    try {
        next = applyBinary(decrement_ ? BinaryOp::Subtract : BinaryOp::Add, current, amount);
    } catch (...) {
        rethrowHere();
    }
    variable_->assign(f, next);
    return Flow::Normal;
}

Flow TryExceptNode::exec(Frame& f) const {
    try {
        return runList(body_, f);
    } catch (const Exception& e) {
        if (f.rt->budgetSpent()) throw;
        Runtime& rt = *f.rt;
        const auto detail = dynamic_cast<const ScriptError*>(&e);
        // The handler sees this failure; an outer one's comes back after it.
        struct Handling {
            Runtime& rt;
            std::exception_ptr failure;
            QString message;
            ~Handling() {
                rt.handled = std::move(failure);
                rt.handledMessage = std::move(message);
            }
        } restore{rt, rt.handled, rt.handledMessage};
        rt.handled = std::current_exception();
        rt.handledMessage = detail ? detail->detail() : e.message();
        if (on_.empty()) return runList(handler_, f);
        const ExceptionHandler& first = on_.front();
        ScriptException failure(rt.handledMessage);
        if (first.variable) first.variable->assign(f, Value::object(&failure));
        return first.body ? first.body->exec(f) : Flow::Normal;
    }
}

Flow TryFinallyNode::exec(Frame& f) const {
    Flow flow;
    try {
        flow = runList(body_, f);
    } catch (const Exception&) {
        if (!f.rt->budgetSpent()) runList(final_, f);
        throw;
    }
    const Flow after = runList(final_, f);
    return after != Flow::Normal ? after : flow;
}

Flow RaiseNode::exec(Frame& f) const {
    if (!message_) {
        if (!f.rt->handled) fail(QStringLiteral("'raise' without a failure to raise again"));
        std::rethrow_exception(f.rt->handled);
    }
    const Value v = message_->eval(f);
    QString message;
    try {
        message = v.toString();
    } catch (...) {
        rethrowHere();
    }
    fail(message);
}

} // namespace jx::script
