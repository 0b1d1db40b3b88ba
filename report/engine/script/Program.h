#pragma once
// A compiled report script: its global variables with their values, its
// procedures and functions, and its main block.
#include "report/engine/script/Ast.h"
#include "report/engine/script/Signature.h"

#include <QHash>

namespace jx::script {

// Names compare without regard to case.
inline QString nameKey(const QString& name) { return name.toCaseFolded(); }

struct Routine {
    Signature signature;
    int pos = 0;                    // offset of the heading
    int firstParamSlot = 0;         // functions keep Result in slot 0
    std::vector<VarType> slotTypes; // Result, parameters, then local variables
    std::vector<ExprPtr> localInits; // per local variable slot after the parameters; may be null
    StmtPtr body;                   // null until the body is compiled
};

struct GlobalVariable {
    QString name;
    VarType type = VarType::Variant;
    bool isConstant = false;
};

class Program {
public:
    explicit Program(std::shared_ptr<const Source> source) : source(std::move(source)) {}

    std::shared_ptr<const Source> source;
    std::vector<GlobalVariable> globals;
    QHash<QString, int> globalIndex;
    std::vector<Value> globalValues;
    std::vector<std::unique_ptr<Routine>> routines;
    QHash<QString, Routine*> routineIndex;
    std::vector<StmtPtr> initializers; // global initial values, run once after compiling
    StmtPtr main;                       // the main begin..end block; may be null

    const Routine* findRoutine(const QString& name) const { return routineIndex.value(nameKey(name)); }
    int findGlobal(const QString& name) const { return globalIndex.value(nameKey(name), -1); }
};

} // namespace jx::script
