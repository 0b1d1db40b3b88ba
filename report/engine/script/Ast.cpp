#include "report/engine/script/Ast.h"

namespace jx::script {

void Node::fail(const QString& detail) const { throw ScriptError::at(*source, pos, detail); }

void Node::rethrowHere() const {
    try {
        throw;
    } catch (const ScriptError&) {
        throw;
    } catch (const Exception& e) {
        fail(e.message());
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()));
    }
}

void Node::failBudget(const Runtime& rt) const {
    fail(QStringLiteral("Script stopped: more than %1 loop rounds and routine calls in one run (endless loop?)")
             .arg(rt.stepBudget));
}

void ExprNode::assign(Frame&, const Value&) const { fail(QStringLiteral("Left side cannot be assigned to")); }

} // namespace jx::script
