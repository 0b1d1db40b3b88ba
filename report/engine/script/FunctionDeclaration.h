#pragma once
// A function that the report declares to its scripts, such as
// "function GetPrnNo(onlyid: string; rptid: string): string". Calls of it are
// answered by the host (ScriptHost::callUserFunction).
#include "report/engine/script/Signature.h"

namespace jx::script {

struct FunctionDeclaration {
    Signature signature;
    QString text; // the declaration as given

    const QString& name() const { return signature.name; }
    // Reads "function Name(a: T; b, c: T = default): R" or "procedure Name(...)";
    // throws ScriptError on a malformed declaration.
    static FunctionDeclaration parse(const QString& declaration);
};

} // namespace jx::script
