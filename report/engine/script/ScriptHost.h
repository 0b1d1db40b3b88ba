#pragma once
// What scripts and expressions reach of the report that runs them. The report
// implements it; every lookup is by name without regard to case.
#include "report/engine/script/Value.h"

#include <QDateTime>
#include <QMetaType>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

class QObject;

namespace jx::script {

class Aggregate;

enum class SystemVariable : quint8 {
    Page,       // Page: number of the current page
    PageNumber, // Page#: page number as printed
    TotalPages, // TotalPages#, TotalPages
    Line,       // Line: line number of the current band within its group
    LineNumber, // Line#: line number through the band's whole run
};

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // Data fields by data-set user name and field name. A slot stays valid
    // until the host calls ScriptEngine::rebind(); -1: no such field.
    virtual int fieldSlot(const QString& dataSet, const QString& field);
    virtual Value fieldValue(int slot);

    // Report variables, by slot like fields.
    virtual int variableSlot(const QString& name);
    virtual Value variableValue(int slot);
    virtual void setVariableValue(int slot, const Value& value);

    virtual Value systemVariable(SystemVariable variable);

    // A function declared with ScriptEngine::addFunction is called: its name as
    // declared and the arguments in order (the callee may change them).
    virtual Value callUserFunction(const QString& name, QVector<Value>& args);

    // Current value of an aggregate; the host accumulates aggregate.argument()
    // (see AggregateAccumulator) as the aggregate's band is output.
    virtual Value aggregateValue(const Aggregate& aggregate);
    // Each aggregate of an expression when that expression has been compiled.
    virtual void aggregateCompiled(const std::shared_ptr<const Aggregate>& aggregate);

    // Report objects by name (Memo1, MasterData1).
    virtual QObject* findObject(const QString& name);
    // Named constants of the report's classes (haRight, fkNumeric), fixed
    // while compiling. False: no such constant.
    virtual bool findConstant(const QString& name, Value& value);
    // Properties and methods of objects. By default every class shows the
    // script its Qt properties (Q_PROPERTY, dynamic properties), public slots
    // and Q_INVOKABLE methods, chosen by name and argument count. A property
    // whose type is a Q_GADGET (Font, Frame) is read as a member value, and
    // its own properties by a dotted path ("Font.Color"): written through,
    // the changed gadget goes back into the object. Enumerations and flags
    // are integers (flags also take sets). False: no such member.
    virtual bool readProperty(QObject* object, const QString& path, Value& result);
    virtual bool writeProperty(QObject* object, const QString& path, const Value& value);
    virtual bool callMethod(QObject* object, const QString& name, QVector<Value>& args, Value& result);
    // String lists (ComboBox1.Items, Memo1.Lines) are reached through their
    // owner like gadgets: read as a member value whose members (Count, Add,
    // Text, Strings[i]...) change the owner's property, so a shown control
    // follows. By default a QStringList property is one. `name` as written;
    // `canonical` comes back as the owner's spelling. False: not a string list.
    // Lists the script made (TStringList.Create) keep their own lines and
    // settings and answer every member here, not through these two.
    virtual bool readStringList(QObject* object, const QString& name, QString& canonical, QStringList& lines);
    virtual void writeStringList(QObject* object, const QString& canonical, const QStringList& lines);
    // Property and argument values on their way to and from the script, for
    // kinds a host shows differently (colours as colour numbers).
    virtual Value fromProperty(const QVariant& value);
    virtual QVariant toProperty(const Value& value, QMetaType type);

private:
    // A member of a string list called, or an item of one indexed; false when
    // `name` is no string list.
    bool callStringListMember(QObject* object, const QString& name, QVector<Value>& args, Value& result);

public:
    // The clock behind Date, Time and Now.
    virtual QDateTime currentDateTime();
    // ShowMessage(text): an information box by default.
    virtual void showMessage(const QString& text);
    // MessageDlg(text, mtConfirmation, [mbYes, mbNo], 0): a box of that kind
    // with those buttons (TMsgDlgType and TMsgDlgBtn numbers); answers the
    // modal result of the button pressed (mrYes...). By default through the
    // desktop's message box seam.
    virtual qint64 messageDialog(const QString& text, qint64 dialogType, const std::vector<qint64>& buttons);
};

} // namespace jx::script
