#include "report/engine/ReportScriptHost.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/data/AsciiCase.h"
#include "report/engine/prepare/TfrxEngine.h"
#include "report/engine/registry/ClassRegistry.h"
#include "report/engine/script/ScriptEngine.h"

using jx::script::Value;
using jx::script::ValueType;

TfrxReportScriptHost::TfrxReportScriptHost(TfrxReport& report, jx::script::ScriptEngine& engine)
    : FReport(report), FEngine(engine) {}

TfrxDataSet* TfrxReportScriptHost::findDataSet(const QString& userName) const {
    if (TfrxDataSet* listed = FReport.DataSets().Find(userName)) return listed;
    for (TfrxDataSet* own : FReport.AllObjectsOf<TfrxDataSet>())
        if (jx::data::sameTextAscii(own->UserName(), userName)) return own;
    return nullptr;
}

int TfrxReportScriptHost::fieldSlot(const QString& dataSet, const QString& field) {
    TfrxDataSet* found = findDataSet(dataSet);
    if (!found || !found->HasField(field)) return -1;
    for (std::size_t i = 0; i < FFields.size(); ++i)
        if (FFields[i].dataSet == found && FFields[i].field.compare(field, Qt::CaseInsensitive) == 0) return int(i);
    FFields.push_back({found, dataSet, field});
    return int(FFields.size() - 1);
}

Value TfrxReportScriptHost::fieldValue(int slot) {
    if (slot < 0 || std::size_t(slot) >= FFields.size()) return {};
    FieldBinding& binding = FFields[std::size_t(slot)];
    // Data sets of a name are replaced by newer ones of the same name.
    if (!binding.dataSet) binding.dataSet = findDataSet(binding.userName);
    if (!binding.dataSet) return {};
    return Value::fromVariant(binding.dataSet->Value(binding.field));
}

int TfrxReportScriptHost::variableSlot(const QString& name) {
    const int slot = FReport.Variables().IndexOf(name);
    if (slot < 0 && name.compare(QLatin1String("Value"), Qt::CaseInsensitive) == 0) return kCurrentValueSlot;
    return slot;
}

Value TfrxReportScriptHost::variableValue(int slot) {
    if (slot == kCurrentValueSlot) {
        if (!CurrentValue) throw jx::Exception(QStringLiteral("Value 只在打印备注时可用"));
        return CurrentValue();
    }
    const TfrxVariables& variables = FReport.Variables();
    if (slot < 0 || slot >= variables.Count()) return {};
    const QString expression = variables.Items(slot).Value;
    if (expression.trimmed().isEmpty()) return {};
    // A variable may refer to others, but not round in a circle.
    if (FVariableDepth >= 32)
        throw jx::Exception(QStringLiteral("变量 %1 的值引用自身").arg(variables.Items(slot).Name));
    ++FVariableDepth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{FVariableDepth};
    return FEngine.evaluate(expression);
}

void TfrxReportScriptHost::setVariableValue(int slot, const Value& value) {
    TfrxVariables& variables = FReport.Variables();
    if (slot < 0 || slot >= variables.Count()) return;
    variables.SetValue(variables.Items(slot).Name, ExpressionLiteral(value));
}

Value TfrxReportScriptHost::systemVariable(jx::script::SystemVariable variable) {
    if (SystemVariables) return SystemVariables(variable);
    return ScriptHost::systemVariable(variable);
}

Value TfrxReportScriptHost::callUserFunction(const QString& name, QVector<Value>& args) {
    if (FReport.OnUserFunction) return FReport.OnUserFunction(name, args);
    return {};
}

Value TfrxReportScriptHost::aggregateValue(const jx::script::Aggregate& aggregate) {
    if (AggregateValues) return AggregateValues(aggregate);
    return ScriptHost::aggregateValue(aggregate);
}

void TfrxReportScriptHost::aggregateCompiled(const std::shared_ptr<const jx::script::Aggregate>& aggregate) {
    if (AggregateCompiled) AggregateCompiled(aggregate);
}

QObject* TfrxReportScriptHost::findObject(const QString& name) {
    if (jx::data::sameTextAscii(FReport.Name(), name) && !name.isEmpty()) return &FReport;
    if (QObject* found = FReport.FindObject(name)) return found;
    // The engine that prepares the report (Engine.FinalPass, Engine.FreeSpace).
    if (name.compare(QLatin1String("Engine"), Qt::CaseInsensitive) == 0) return &FReport.Engine();
    return nullptr;
}

bool TfrxReportScriptHost::findConstant(const QString& name, Value& value) {
    int n = 0;
    if (!jx::engine::findEnumConstant(name, n)) return false;
    value = Value(qint64(n));
    return true;
}

QString ExpressionLiteral(const Value& value) {
    switch (value.type()) {
    case ValueType::Null: return {};
    case ValueType::Boolean: return value.asBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ValueType::Integer:
    case ValueType::Double: return value.toString();
    default: break;
    }
    QString text = value.toString();
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}
