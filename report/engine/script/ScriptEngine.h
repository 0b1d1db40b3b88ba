#pragma once
// The "PascalScript" interpreter of a report: compiles the report's script
// and the expressions of its memos, conditions, filters and server SQL, and
// runs them against the report through a ScriptHost.
//
// Language notes:
// - Identifiers and keywords are case-insensitive; Pascal precedence (so
//   comparisons joined by 'and' need parentheses).
// - '/' always gives a double; 'div' and 'mod' work on integers. Dividing by
//   zero, with any of the three, fails with "Division by zero".
// - Integers are 64-bit and turn into doubles when a result overflows.
//   Doubles become integers by rounding half to even, as Round does.
// - Text joined with null gives the text; other arithmetic on null gives null.
//   Null equals only null and sorts before every other value.
// - Text meeting a number in arithmetic or comparison is read as a number;
//   text that is none fails. Text compares with text case-sensitively.
// - 'and' and 'or' skip their right side once a Boolean left side decides;
//   IIF evaluates only the branch it returns.
// - Aggregates (SUM, COUNT, AVG, MIN, MAX) belong to report expressions, not
//   to the script.
// - Sets ([fsBold, fsItalic], [1, 3..5]) serve 'in', flags properties and
//   list arguments (Format, VarArrayCreate); arrays (array[lo..hi, ...] of T,
//   array of T, VarArrayCreate) are values copied on assignment.
// - 'x is TClass' and 'x as TClass' check an object's class (or one it
//   derives from) by name.
// - with, try..except (on E: Exception do), try..finally and raise work as
//   in Pascal; every failure is an Exception, and a run that has spent its
//   step budget is not caught. type, record, class, goto, label and uses
//   fail where they stand.
// - TStringList.Create makes a list the engine keeps until Free, FreeAndNil
//   or the next compile; a script may hold ScriptObjects::kMaxLive at once.
// - One run (the main block, a routine called from outside, an expression)
//   may take stepBudget() loop rounds and routine calls; the next one fails
//   where it happens, so an endless loop cannot hold the program.
// - Failures are ScriptError (a jx::Exception) with the place: line:column in
//   the script, the character position in an expression.
#include "report/engine/script/Expression.h"
#include "report/engine/script/FunctionDeclaration.h"
#include "report/engine/script/ScriptHost.h"
#include "report/engine/script/Value.h"

#include <QHash>
#include <QVector>
#include <memory>

namespace jx::script {

class Program;

class ScriptEngine {
public:
    explicit ScriptEngine(ScriptHost* host = nullptr);
    ~ScriptEngine();
    ScriptEngine(const ScriptEngine&) = delete;
    ScriptEngine& operator=(const ScriptEngine&) = delete;

    void setHost(ScriptHost* host);

    static constexpr quint64 kDefaultStepBudget = Runtime::kDefaultStepBudget;
    // Loop rounds and routine calls one run may take; 0 takes the limit away.
    quint64 stepBudget() const { return runtime_.stepBudget; }
    void setStepBudget(quint64 steps) { runtime_.stepBudget = steps; }
    ScriptHost* host() const { return runtime_.host; }

    // A function for scripts, answered by ScriptHost::callUserFunction; a later
    // declaration of the same name replaces the earlier one.
    const FunctionDeclaration& addFunction(const QString& declaration);
    const FunctionDeclaration* findFunction(const QString& name) const;

    // Compiles the report's script and sets its global variables to their
    // initial values. On failure the engine is left without a script.
    void compile(const QString& script);
    // Runs the main begin..end block of the script.
    void runMain();
    bool hasRoutine(const QString& name) const;
    // Calls a procedure or function of the script, e.g. an event handler with
    // its Sender. Arguments may be fewer when the rest have defaults.
    Value call(const QString& name, const QVector<Value>& args = {});
    // The same, handing back in `args` what the routine left in its var
    // parameters.
    Value callUpdating(const QString& name, std::vector<Value>& args);
    Value globalValue(const QString& name) const;

    // A fresh compiled expression (aggregates in it are its own).
    std::shared_ptr<const Expression> compileExpression(const QString& text);
    Value evaluate(const Expression& expression);
    // Compiled on first use and kept for the same text.
    Value evaluate(const QString& text);

    // Data sets, variables or objects of the host have changed: field,
    // variable and object references resolve again on their next use.
    void rebind() { ++runtime_.generation; }
    // Objects the script created and has not freed (TStringList.Create).
    std::size_t objectCount() const { return runtime_.objects.count(); }
    void clearExpressionCache() { cache_.clear(); }

private:
    Runtime runtime_;
    std::shared_ptr<Program> program_;
    QHash<QString, std::shared_ptr<const FunctionDeclaration>> functions_;
    QHash<QString, std::shared_ptr<const Expression>> cache_;
};

} // namespace jx::script
