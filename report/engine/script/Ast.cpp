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

void ExprNode::assign(Frame&, const Value&) const { fail(QStringLiteral("Left side cannot be assigned to")); }

} // namespace jx::script
