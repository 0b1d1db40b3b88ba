#pragma once
// The heading of a routine: name, parameters and result type, shared by the
// script's own procedures and the functions declared to scripts by the report.
#include "report/engine/script/Value.h"

#include <QString>
#include <vector>

namespace jx::script {

struct Parameter {
    QString name;
    QString typeName; // as written; empty for an untyped parameter
    VarType type = VarType::Variant;
    bool byReference = false; // var / out
    bool hasDefault = false;
    Value defaultValue;
};

struct Signature {
    QString name;
    bool isFunction = false;
    std::vector<Parameter> params;
    QString resultTypeName;
    VarType resultType = VarType::Variant;

    int requiredCount() const {
        int n = 0;
        for (const Parameter& p : params)
            if (!p.hasDefault) ++n;
        return n;
    }
};

} // namespace jx::script
