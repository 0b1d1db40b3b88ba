#include "report/engine/script/FunctionDeclaration.h"

#include "report/engine/script/Parser.h"

namespace jx::script {

FunctionDeclaration FunctionDeclaration::parse(const QString& declaration) {
    CompileContext context;
    context.source = std::make_shared<const Source>(Source{declaration, Source::Declaration});
    context.program = std::make_shared<Program>(context.source);
    Parser parser(context);
    return FunctionDeclaration{parser.parseDeclaration(), declaration};
}

} // namespace jx::script
