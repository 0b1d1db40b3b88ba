#include "report/engine/script/ScriptEngine.h"

#include "report/engine/script/ExpressionNodes.h"
#include "report/engine/script/Parser.h"
#include "report/engine/script/Program.h"

namespace jx::script {
namespace {

constexpr int kCacheLimit = 4096;

std::shared_ptr<Program> emptyProgram() {
    return std::make_shared<Program>(std::make_shared<const Source>(Source{QString(), Source::Script}));
}

// Failures that carry no place yet get the place where the code starts.
template <typename F>
auto guarded(const Source& source, int offset, F&& body) -> decltype(body()) {
    try {
        return body();
    } catch (const ScriptError&) {
        throw;
    } catch (const Exception& e) {
        throw ScriptError::at(source, offset, e.message());
    } catch (const std::exception& e) {
        throw ScriptError::at(source, offset, QString::fromUtf8(e.what()));
    }
}

} // namespace

ScriptEngine::ScriptEngine(ScriptHost* host) : program_(emptyProgram()) { runtime_.host = host; }

ScriptEngine::~ScriptEngine() = default;

void ScriptEngine::setHost(ScriptHost* host) {
    runtime_.host = host;
    rebind();
    cache_.clear();
}

const FunctionDeclaration& ScriptEngine::addFunction(const QString& declaration) {
    auto parsed = std::make_shared<const FunctionDeclaration>(FunctionDeclaration::parse(declaration));
    const FunctionDeclaration& result = *parsed;
    functions_.insert(nameKey(parsed->name()), std::move(parsed));
    cache_.clear();
    return result;
}

const FunctionDeclaration* ScriptEngine::findFunction(const QString& name) const {
    return functions_.value(nameKey(name)).get();
}

void ScriptEngine::compile(const QString& script) {
    program_ = emptyProgram();
    cache_.clear();
    runtime_.objects.clear();
    auto source = std::make_shared<const Source>(Source{script, Source::Script});
    auto program = std::make_shared<Program>(source);
    Parser(CompileContext{source, program, runtime_.host, &functions_}).parseProgram();
    Frame frame{&runtime_, program->globalValues.data(), nullptr};
    RunScope scope(runtime_);
    guarded(*source, 0, [&] {
        for (const StmtPtr& init : program->initializers) init->exec(frame);
    });
    program_ = std::move(program);
}

void ScriptEngine::runMain() {
    const std::shared_ptr<Program> program = program_;
    if (!program->main) return;
    Frame frame{&runtime_, program->globalValues.data(), nullptr};
    RunScope scope(runtime_);
    guarded(*program->source, program->main->pos, [&] { program->main->exec(frame); });
}

bool ScriptEngine::hasRoutine(const QString& name) const { return program_->findRoutine(name) != nullptr; }

Value ScriptEngine::call(const QString& name, const QVector<Value>& args) {
    std::vector<Value> values(args.begin(), args.end());
    return callUpdating(name, values);
}

Value ScriptEngine::callUpdating(const QString& name, std::vector<Value>& values) {
    const std::shared_ptr<Program> program = program_;
    const Routine* routine = program->findRoutine(name);
    if (!routine) throw Exception(QStringLiteral("The script has no procedure or function '%1'").arg(name));
    const Signature& sig = routine->signature;
    if (qsizetype(values.size()) < sig.requiredCount() || values.size() > sig.params.size())
        throw ScriptError::at(*program->source, routine->pos,
                              QStringLiteral("'%1' takes %2 parameters, %3 given").arg(sig.name).arg(sig.params.size()).arg(values.size()));
    RunScope scope(runtime_);
    return guarded(*program->source, routine->pos, [&] {
        if (runtime_.depth >= 500 || runtime_.stackExhausted()) throw Exception(QStringLiteral("Stack overflow: routine calls nested too deeply"));
        ++runtime_.depth;
        struct Leave {
            Runtime& rt;
            ~Leave() { --rt.depth; }
        } leave{runtime_};
        return ScriptCallNode::invoke(runtime_, program->globalValues.data(), *routine, values);
    });
}

Value ScriptEngine::globalValue(const QString& name) const {
    const int slot = program_->findGlobal(name);
    if (slot < 0) throw Exception(QStringLiteral("The script has no variable '%1'").arg(name));
    return program_->globalValues[size_t(slot)];
}

std::shared_ptr<const Expression> ScriptEngine::compileExpression(const QString& text) {
    auto source = std::make_shared<const Source>(Source{text, Source::Expression});
    std::shared_ptr<const Expression> expression =
        Parser(CompileContext{source, program_, runtime_.host, &functions_}).parseExpression();
    if (runtime_.host)
        for (const auto& aggregate : expression->aggregates()) runtime_.host->aggregateCompiled(aggregate);
    return expression;
}

Value ScriptEngine::evaluate(const Expression& expression) {
    Frame frame{&runtime_, expression.program().globalValues.data(), nullptr};
    RunScope scope(runtime_);
    return guarded(expression.source(), 0, [&] { return expression.root().eval(frame); });
}

Value ScriptEngine::evaluate(const QString& text) {
    auto found = cache_.constFind(text);
    if (found == cache_.constEnd()) {
        if (cache_.size() >= kCacheLimit) cache_.clear();
        found = cache_.insert(text, compileExpression(text));
    }
    const std::shared_ptr<const Expression> expression = *found; // stays alive if the cache is cleared meanwhile
    return evaluate(*expression);
}

} // namespace jx::script
