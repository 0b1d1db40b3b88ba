#pragma once
// The built-in functions and procedures of the script language.
#include "report/engine/script/Ast.h"

#include <span>

namespace jx::script {

// Arguments passed by reference (var) are changed in place in `args`.
using BuiltinFn = Value (*)(Runtime& rt, Value* args, int count);

struct Builtin {
    const char* name;
    int minArgs;
    int maxArgs;
    BuiltinFn fn;
    bool isProcedure;    // has no result
    quint8 byReference = 0; // bit i: argument i is a variable the call changes
};

// Null when no built-in has that name (without regard to case).
const Builtin* findBuiltin(const QString& name);

// The parts of the library kept in files of their own.
std::span<const Builtin> dateUtilsBuiltins();
std::span<const Builtin> sysUtilsBuiltins();

} // namespace jx::script
