#pragma once
// The built-in functions and procedures of the script language.
#include "report/engine/script/Ast.h"

namespace jx::script {

using BuiltinFn = Value (*)(Runtime& rt, const Value* args, int count);

struct Builtin {
    const char* name;
    int minArgs;
    int maxArgs;
    BuiltinFn fn;
    bool isProcedure; // has no result
};

// Null when no built-in has that name (without regard to case).
const Builtin* findBuiltin(const QString& name);

} // namespace jx::script
