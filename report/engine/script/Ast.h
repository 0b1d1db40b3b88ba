#pragma once
// Compiled form of scripts and expressions: a tree of nodes that evaluate
// themselves. Names are resolved while compiling (locals and globals to slots,
// calls to their targets); data fields and report variables resolve to host
// slots on first use and again after each rebinding.
#include "report/engine/script/ScriptError.h"
#include "report/engine/script/ScriptObjects.h"
#include "report/engine/script/Value.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace jx::script {

class ScriptHost;

// Shared state of one engine while it runs code.
struct Runtime {
    ScriptHost* host = nullptr;
    quint64 generation = 1;          // bumped when the host's fields, variables or objects move
    int depth = 0;                   // nesting of script routine calls
    const char* stackBase = nullptr; // stack position where the outermost run began
    // Loop rounds and routine calls of the outermost run so far, and how many
    // it may take (0: no limit), so that an endless loop ends in an error.
    quint64 steps = 0;
    quint64 stepBudget = kDefaultStepBudget;
    static constexpr quint64 kDefaultStepBudget = 100'000'000;
    bool budgetSpent() const { return stepBudget != 0 && steps > stepBudget; }
    // The failure an except block is handling (ExceptionMessage, raise).
    std::exception_ptr handled;
    QString handledMessage;
    // What the script created (TStringList.Create) and has not freed.
    ScriptObjects objects;

    // Recursion stops well before the thread's stack does.
    bool stackExhausted() const {
        const char here = 0;
        if (!stackBase) return false;
        const std::intptr_t used = reinterpret_cast<std::intptr_t>(stackBase) - reinterpret_cast<std::intptr_t>(&here);
        return used > kStackBudget || used < -kStackBudget;
    }
    static constexpr std::intptr_t kStackBudget = 2 * 1024 * 1024;
};

// Marks where the outermost run of an engine begins on the stack.
class RunScope {
public:
    explicit RunScope(Runtime& rt) : rt_(rt), outermost_(!rt.stackBase) {
        if (!outermost_) return;
        rt_.stackBase = reinterpret_cast<const char*>(&marker_);
        rt_.steps = 0;
    }
    ~RunScope() {
        if (outermost_) rt_.stackBase = nullptr;
    }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    Runtime& rt_;
    bool outermost_;
    char marker_ = 0;
};

struct Frame {
    Runtime* rt;
    Value* globals;
    Value* locals; // the running routine's slots; null outside routines
};

enum class Flow : quint8 { Normal, Break, Continue, Exit };

struct Node {
    Node(const Source* source, int pos) : source(source), pos(pos) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    [[noreturn]] void fail(const QString& detail) const;
    // Inside a catch: passes a ScriptError on, gives any other failure this node's place.
    [[noreturn]] void rethrowHere() const;
    // One loop round or routine call; fails here once the run's budget is spent.
    void step(Runtime& rt) const {
        if (++rt.steps > rt.stepBudget && rt.stepBudget != 0) failBudget(rt);
    }

    const Source* source;
    int pos;

private:
    [[noreturn]] void failBudget(const Runtime& rt) const;
};

class ExprNode : public Node {
public:
    using Node::Node;
    virtual Value eval(Frame& frame) const = 0;
    virtual bool isAssignable() const { return false; }
    virtual void assign(Frame& frame, const Value& value) const;
    // The storage of a script variable, so that an element of an array in
    // it is changed in place; null for values that are not variables.
    virtual Value* ref(Frame&) const { return nullptr; }
    // The value when the node is a compile-time constant.
    virtual const Value* constant() const { return nullptr; }
    // Calls may stand alone as statements.
    virtual bool isCall() const { return false; }
};

class StmtNode : public Node {
public:
    using Node::Node;
    virtual Flow exec(Frame& frame) const = 0;
};

using ExprPtr = std::unique_ptr<ExprNode>;
using StmtPtr = std::unique_ptr<StmtNode>;

} // namespace jx::script
