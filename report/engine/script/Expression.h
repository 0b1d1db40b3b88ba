#pragma once
// A compiled expression, ready to be evaluated many times by its engine.
#include "report/engine/script/Ast.h"

#include <memory>
#include <vector>

namespace jx::script {

class Aggregate;
class Program;

class Expression {
public:
    Expression(std::shared_ptr<const Source> source, std::shared_ptr<Program> program, ExprPtr root)
        : source_(std::move(source)), program_(std::move(program)), root_(std::move(root)) {}

    const QString& text() const { return source_->text; }
    // SUM, COUNT, AVG, MIN and MAX calls in the expression, in order of appearance.
    const std::vector<std::shared_ptr<const Aggregate>>& aggregates() const { return aggregates_; }
    // The value when the expression holds no variable part.
    const Value* constant() const { return root_->constant(); }

    const Source& source() const { return *source_; }
    const ExprNode& root() const { return *root_; }
    Program& program() const { return *program_; }
    void addAggregate(std::shared_ptr<const Aggregate> aggregate) { aggregates_.push_back(std::move(aggregate)); }

private:
    std::shared_ptr<const Source> source_;
    std::shared_ptr<Program> program_; // the script whose globals and routines it uses
    ExprPtr root_;
    std::vector<std::shared_ptr<const Aggregate>> aggregates_;
};

} // namespace jx::script
