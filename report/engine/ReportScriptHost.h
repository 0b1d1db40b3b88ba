#pragma once
// How a report answers its script: data fields through its data sets
// (by user name), variables through its Variables, user functions through
// OnUserFunction, objects by name, and the named constants of the report
// classes and colours. Preparation supplies the system variables and
// aggregates.
//
// What a class shows the script: its Q_PROPERTY properties (read, and
// written when writable) and its public slots and Q_INVOKABLE methods, by
// name without regard to case and by argument count (Qt's default arguments
// give one method per count). A view adds a member by declaring it, e.g.
//     Q_PROPERTY(int ItemIndex READ ItemIndex WRITE SetItemIndex STORED false)
//     Q_INVOKABLE void AddValue(const QVariantList& rows, const QVariantList& columns,
//                               const QVariantList& cells);
// (STORED false keeps a run-time property out of templates; QVariantList
// parameters take the script's [a, b] and arrays; QObject pointers take
// report objects; returned QObject pointers become objects of the script.)
// Properties whose type is a Q_GADGET are reached through (Memo1.Font.Size);
// QColor properties read and take colour numbers (clRed, $0000FF); enum and
// flag properties take their constants and sets ([fsBold, fsItalic]).
// A property read that finds no property calls a method of that name without
// arguments (DataSet.Eof), and Obj.Items[i] calls Items(i) (assigned:
// SetItems(i, value)). QStringList properties are string lists the script
// changes in place (ComboBox1.Items.Add('x'), Items.Count, Items[i],
// Items.Text), and so are a memo's Memo and Lines. Data sets, the engine and the report get their script
// members here (First, Next, Eof, FieldByName...; Engine.ShowBand;
// Report.Variables['Name'], Report.Calc('expression')).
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
    // Besides the Qt properties: Font.Height (pixels, negative) through
    // Font.Size, Fill.BackColor as Color, an object's ClassName, a
    // component's Parent and Tag (0 until set), a memo's Value, Report.Engine.
    bool readProperty(QObject* object, const QString& path, jx::script::Value& result) override;
    bool writeProperty(QObject* object, const QString& path, const jx::script::Value& value) override;
    bool callMethod(QObject* object, const QString& name, QVector<jx::script::Value>& args,
                    jx::script::Value& result) override;
    // A memo's Memo and Lines: its text as lines.
    bool readStringList(QObject* object, const QString& name, QString& canonical, QStringList& lines) override;
    void writeStringList(QObject* object, const QString& canonical, const QStringList& lines) override;
    jx::script::Value fromProperty(const QVariant& value) override;
    QVariant toProperty(const jx::script::Value& value, QMetaType type) override;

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
