#pragma once
// How a report answers its script: data fields through its data sets
// (by user name), variables through its Variables, user functions through
// OnUserFunction, objects by name, and the named constants of the report
// classes. Preparation supplies the system variables and aggregates.
#include "report/engine/script/ScriptHost.h"

#include <QPointer>
#include <functional>
#include <vector>

class TfrxDataSet;
class TfrxReport;

namespace jx::script {
class ScriptEngine;
}

class TfrxReportScriptHost : public jx::script::ScriptHost {
public:
    TfrxReportScriptHost(TfrxReport& report, jx::script::ScriptEngine& engine);

    // Supplied while the report is prepared; unset they fail as "not
    // available outside preparation".
    std::function<jx::script::Value(jx::script::SystemVariable)> SystemVariables;
    std::function<jx::script::Value(const jx::script::Aggregate&)> AggregateValues;
    std::function<void(const std::shared_ptr<const jx::script::Aggregate>&)> AggregateCompiled;
    // "Value" in a script that has no variable of that name: the value of
    // the memo being printed (highlight conditions, memo events).
    std::function<jx::script::Value()> CurrentValue;

    // Forgets the field bindings (after the data-set list changed).
    void ResetFields() { FFields.clear(); }

    int fieldSlot(const QString& dataSet, const QString& field) override;
    jx::script::Value fieldValue(int slot) override;
    int variableSlot(const QString& name) override;
    jx::script::Value variableValue(int slot) override;
    void setVariableValue(int slot, const jx::script::Value& value) override;
    jx::script::Value systemVariable(jx::script::SystemVariable variable) override;
    jx::script::Value callUserFunction(const QString& name, QVector<jx::script::Value>& args) override;
    jx::script::Value aggregateValue(const jx::script::Aggregate& aggregate) override;
    void aggregateCompiled(const std::shared_ptr<const jx::script::Aggregate>& aggregate) override;
    QObject* findObject(const QString& name) override;
    bool findConstant(const QString& name, jx::script::Value& value) override;

    // The data set of that user name: the report's data-set list first, then
    // the data sets the template defines. Null when there is none.
    TfrxDataSet* findDataSet(const QString& userName) const;

private:
    struct FieldBinding {
        QPointer<TfrxDataSet> dataSet;
        QString userName;  // to find its successor when the data set goes
        QString field;
    };
    TfrxReport& FReport;
    jx::script::ScriptEngine& FEngine;
    std::vector<FieldBinding> FFields;
    int FVariableDepth = 0;
    static constexpr int kCurrentValueSlot = 0x7ffffff0;
};

// The expression text of a literal value, as variables hold values
// ("'it''s'", "42", "True"; "" for null).
QString ExpressionLiteral(const jx::script::Value& value);
