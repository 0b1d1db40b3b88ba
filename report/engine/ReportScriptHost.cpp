#include "report/engine/ReportScriptHost.h"

#include "platform/core/Exception.h"
#include "report/engine/TfrxBand.h"
#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxMemoView.h"
#include "report/engine/TfrxReport.h"
#include "report/engine/data/AsciiCase.h"
#include "report/engine/prepare/TfrxEngine.h"
#include "report/engine/registry/ClassRegistry.h"
#include "report/engine/script/ScriptEngine.h"
#include "report/engine/script/StringList.h"
#include "report/engine/template/FormatColors.h"

#include <QColor>
#include <cmath>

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
    // The report itself under its usual name (Report.Variables['Name']).
    if (name.compare(QLatin1String("Report"), Qt::CaseInsensitive) == 0) return &FReport;
    // Data sets the report was given in code: by name, then by user name.
    const TfrxReportDataSets& listed = FReport.DataSets();
    for (int i = 0; i < listed.Count(); ++i)
        if (TfrxDataSet* d = listed.Items(i); d && !name.isEmpty() && jx::data::sameTextAscii(d->Name(), name)) return d;
    return findDataSet(name);
}

namespace {

constexpr qint64 kColorNone = 0x1FFFFFFF;
constexpr qint64 kColorDefault = 0x20000000;

// Colour numbers as templates and scripts write them: $00BBGGRR.
qint64 colorNumber(const QColor& color) {
    if (!color.isValid()) return kColorNone;
    return (qint64(color.blue()) << 16) | (qint64(color.green()) << 8) | qint64(color.red());
}

// A field of a data set as the script holds it: DataSet.FieldByName('Name').
const QLatin1String kFieldPrefix("FieldByName('");

Value fieldMember(TfrxDataSet& dataSet, const QString& field) {
    if (!dataSet.HasField(field))
        throw jx::Exception(QStringLiteral("Field '%1' not found in %2").arg(field, dataSet.UserName()));
    return Value::member(&dataSet, kFieldPrefix + field + QLatin1String("')"));
}

bool is(const QString& name, const char* word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }

bool readField(const TfrxDataSet& dataSet, const QString& field, const QString& property, Value& result) {
    const QVariant v = dataSet.Value(field);
    if (is(property, "Value") || is(property, "AsVariant")) result = Value::fromVariant(v);
    else if (is(property, "AsString") || is(property, "Text")) result = Value::fromVariant(v).toString();
    else if (is(property, "DisplayText")) result = dataSet.DisplayText(field);
    else if (is(property, "AsInteger")) result = v.isNull() ? Value(0) : Value(Value::fromVariant(v).toInt());
    else if (is(property, "AsFloat")) result = v.isNull() ? Value(0.0) : Value(Value::fromVariant(v).toDouble());
    else if (is(property, "AsBoolean")) result = Value::fromVariant(v).toBool();
    else if (is(property, "AsDateTime")) result = Value::dateTime(Value::fromVariant(v).toDateTime());
    else if (is(property, "IsNull")) result = !v.isValid() || v.isNull();
    else if (is(property, "FieldName")) result = field;
    else return false;
    return true;
}

} // namespace

bool TfrxReportScriptHost::findConstant(const QString& name, Value& value) {
    int n = 0;
    if (jx::engine::findEnumConstant(name, n)) {
        value = Value(qint64(n));
        return true;
    }
    if (!name.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)) return false;
    const std::optional<QColor> color = jx::engine::colorFromFile(name);
    if (!color) return false;
    value = color->isValid() ? colorNumber(*color) : is(name, "clDefault") ? kColorDefault : kColorNone;
    return true;
}

bool TfrxReportScriptHost::readStringList(QObject* object, const QString& name, QString& canonical, QStringList& lines) {
    auto* memo = qobject_cast<TfrxCustomMemoView*>(object);
    if (!memo || !(is(name, "Memo") || is(name, "Lines")))
        return ScriptHost::readStringList(object, name, canonical, lines);
    canonical = is(name, "Memo") ? QStringLiteral("Memo") : QStringLiteral("Lines");
    lines = jx::script::stringListFromText(memo->Text());
    return true;
}

void TfrxReportScriptHost::writeStringList(QObject* object, const QString& canonical, const QStringList& lines) {
    if (auto* memo = qobject_cast<TfrxCustomMemoView*>(object); memo && (is(canonical, "Memo") || is(canonical, "Lines"))) {
        memo->SetText(lines.join(QLatin1String("\r\n")));
        return;
    }
    ScriptHost::writeStringList(object, canonical, lines);
}

Value TfrxReportScriptHost::fromProperty(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QColor) return colorNumber(value.value<QColor>());
    return ScriptHost::fromProperty(value);
}

QVariant TfrxReportScriptHost::toProperty(const Value& value, QMetaType type) {
    if (type.id() != QMetaType::QColor) return ScriptHost::toProperty(value, type);
    const QString text = value.isNumeric() ? QString::number(value.toInt()) : value.toString();
    const std::optional<QColor> color = jx::engine::colorFromFile(text);
    if (!color) throw jx::Exception(QStringLiteral("'%1' is not a colour").arg(text));
    return *color;
}

namespace {

// "Memo1.Font.Height" -> "Memo1.Font"; empty for other paths.
QString fontOfHeight(const QString& path) {
    static const QLatin1String height("Font.Height");
    if (!path.endsWith(height, Qt::CaseInsensitive)) return {};
    if (path.size() > height.size() && path[path.size() - height.size() - 1] != u'.') return {};
    return path.left(path.size() - 7); // "…Font"
}

// Font heights are pixels at 96 dpi, negative for the character height.
constexpr double kPointsPerPixel = 72.0 / 96.0;

} // namespace

bool TfrxReportScriptHost::readProperty(QObject* object, const QString& path, Value& result) {
    // A brush fill's back colour is the view's or band's Color.
    if (is(path, "Fill.BackColor")) return ScriptHost::readProperty(object, QStringLiteral("Color"), result);
    if (is(path, "ClassName")) {
        const QString name = QString::fromLatin1(object->metaObject()->className());
        result = name.mid(name.lastIndexOf(u':') + 1);
        return true;
    }
    if (object == &FReport && is(path, "Engine")) {
        result = Value::object(&FReport.Engine());
        return true;
    }
    if (const QString font = fontOfHeight(path); !font.isEmpty()) {
        Value size;
        if (!ScriptHost::readProperty(object, font + QLatin1String(".Size"), size)) return false;
        result = -qint64(std::lround(size.toDouble() / kPointsPerPixel));
        return true;
    }
    if (auto* component = qobject_cast<TfrxComponent*>(object)) {
        // Members every component has for its script.
        if (is(path, "Parent")) {
            result = Value::object(component->parent());
            return true;
        }
        if (is(path, "Tag") && component->metaObject()->indexOfProperty("Tag") < 0) {
            // Set by the script, else as the template held it, else 0.
            QVariant tag = component->property("Tag");
            for (const jx::engine::KeptAttribute& kept : component->Kept.attributes)
                if (!tag.isValid() && kept.name == QLatin1String("Tag")) tag = kept.value;
            result = tag.isValid() ? Value::fromVariant(tag).toInt() : qint64(0);
            return true;
        }
    }
    // The value the memo's data step got (Memo1.Value in its OnAfterData).
    if (auto* memo = qobject_cast<TfrxCustomMemoView*>(object); memo && is(path, "Value")) {
        result = Value::fromVariant(memo->Value);
        return true;
    }
    if (auto* dataSet = qobject_cast<TfrxDataSet*>(object)) {
        if (path.startsWith(kFieldPrefix)) {
            const qsizetype close = path.lastIndexOf(QLatin1String("')."));
            if (close < 0) return false;
            const QString field = path.mid(kFieldPrefix.size(), close - kFieldPrefix.size());
            return readField(*dataSet, field, path.mid(close + 3), result);
        }
        if (is(path, "Eof")) result = dataSet->Eof();
        else if (is(path, "RecordCount")) result = qint64(dataSet->RecordCount());
        else if (is(path, "IsEmpty")) result = dataSet->RecordCount() == 0;
        else if (is(path, "FieldsCount")) result = qint64(dataSet->FieldsCount());
        else return ScriptHost::readProperty(object, path, result);
        return true;
    }
    return ScriptHost::readProperty(object, path, result);
}

bool TfrxReportScriptHost::writeProperty(QObject* object, const QString& path, const Value& value) {
    if (is(path, "Fill.BackColor")) return ScriptHost::writeProperty(object, QStringLiteral("Color"), value);
    if (const QString font = fontOfHeight(path); !font.isEmpty())
        return ScriptHost::writeProperty(object, font + QLatin1String(".Size"), std::fabs(value.toDouble()) * kPointsPerPixel);
    if (auto* component = qobject_cast<TfrxComponent*>(object);
        component && is(path, "Tag") && component->metaObject()->indexOfProperty("Tag") < 0) {
        component->setProperty("Tag", value.toInt());
        return true;
    }
    return ScriptHost::writeProperty(object, path, value);
}

bool TfrxReportScriptHost::callMethod(QObject* object, const QString& name, QVector<Value>& args, Value& result) {
    if (auto* dataSet = qobject_cast<TfrxDataSet*>(object)) {
        if (args.isEmpty()) {
            if (is(name, "First")) dataSet->First();
            else if (is(name, "Next")) dataSet->Next();
            else if (is(name, "Prior")) dataSet->Prior();
            else if (is(name, "Open")) dataSet->Open();
            else if (is(name, "Close")) dataSet->Close();
            else return ScriptHost::callMethod(object, name, args, result) || readProperty(object, name, result);
            result = Value();
            return true;
        }
        if (args.size() == 1 && is(name, "FieldByName")) {
            result = fieldMember(*dataSet, args[0].toString());
            return true;
        }
        if (args.size() == 1 && (is(name, "Value") || is(name, "GetValue") || is(name, "DisplayText"))) {
            const QString field = args[0].toString();
            if (!dataSet->HasField(field))
                throw jx::Exception(QStringLiteral("Field '%1' not found in %2").arg(field, dataSet->UserName()));
            result = is(name, "DisplayText") ? Value(dataSet->DisplayText(field)) : Value::fromVariant(dataSet->Value(field));
            return true;
        }
    }
    if (object == &FReport) {
        // Report.Calc('SUM(<Orders."Amount">, MasterData1)'): an expression of the report.
        if (args.size() == 1 && is(name, "Calc")) {
            result = FEngine.evaluate(args[0].toString());
            return true;
        }
        // Report.Variables['Name'], Report.Variables['Name'] := value (a new name is added).
        if (args.size() == 1 && is(name, "Variables")) {
            const int slot = variableSlot(args[0].toString());
            if (slot < 0 || slot == kCurrentValueSlot)
                throw jx::Exception(QStringLiteral("Unknown variable '%1'").arg(args[0].toString()));
            result = variableValue(slot);
            return true;
        }
        if (args.size() == 2 && is(name, "SetVariables")) {
            FReport.Variables().SetValue(args[0].toString(), ExpressionLiteral(args[1]));
            result = Value();
            return true;
        }
    }
    if (auto* engine = qobject_cast<jx::engine::TfrxEngine*>(object); engine && args.size() == 1 && is(name, "ShowBand")) {
        auto* band = qobject_cast<TfrxBand*>(args[0].toObject());
        if (!band) throw jx::Exception(QStringLiteral("ShowBand needs a band"));
        engine->ShowBand(band);
        result = Value();
        return true;
    }
    return ScriptHost::callMethod(object, name, args, result);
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
