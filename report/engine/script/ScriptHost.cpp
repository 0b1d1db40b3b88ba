#include "report/engine/script/ScriptHost.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"
#include "report/engine/script/StringList.h"
#include "report/engine/script/TStringList.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <algorithm>

namespace jx::script {

int ScriptHost::fieldSlot(const QString&, const QString&) { return -1; }
Value ScriptHost::fieldValue(int) { return {}; }
int ScriptHost::variableSlot(const QString&) { return -1; }
Value ScriptHost::variableValue(int) { return {}; }

void ScriptHost::setVariableValue(int, const Value&) {
    throw Exception(QStringLiteral("Report variables cannot be changed here"));
}

Value ScriptHost::systemVariable(SystemVariable) {
    throw Exception(QStringLiteral("System variables are available only while a report is prepared"));
}

Value ScriptHost::callUserFunction(const QString&, QVector<Value>&) { return {}; }

Value ScriptHost::aggregateValue(const Aggregate&) {
    throw Exception(QStringLiteral("Aggregate functions are available only while a report is prepared"));
}

void ScriptHost::aggregateCompiled(const std::shared_ptr<const Aggregate>&) {}

QObject* ScriptHost::findObject(const QString&) { return nullptr; }
bool ScriptHost::findConstant(const QString&, Value&) { return false; }

namespace {

int findProperty(const QMetaObject* meta, const QString& name) {
    for (int i = 0; i < meta->propertyCount(); ++i)
        if (name.compare(QLatin1String(meta->property(i).name()), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QByteArray findDynamicProperty(const QObject* object, const QString& name) {
    for (const QByteArray& n : object->dynamicPropertyNames())
        if (name.compare(QString::fromUtf8(n), Qt::CaseInsensitive) == 0) return n;
    return {};
}

bool isGadget(QMetaType type) { return type.flags().testFlag(QMetaType::IsGadget) && type.metaObject(); }

// Enumerations and flags are held as integers of their size.
qint64 enumNumber(const QVariant& v) {
    const void* data = v.constData();
    switch (v.metaType().sizeOf()) {
    case 1: return *static_cast<const qint8*>(data);
    case 2: return *static_cast<const qint16*>(data);
    case 8: return *static_cast<const qint64*>(data);
    default: return *static_cast<const qint32*>(data);
    }
}

QVariant enumVariant(QMetaType type, qint64 n) {
    QVariant v(type);
    void* data = v.data();
    switch (type.sizeOf()) {
    case 1: *static_cast<qint8*>(data) = qint8(n); break;
    case 2: *static_cast<qint16*>(data) = qint16(n); break;
    case 8: *static_cast<qint64*>(data) = n; break;
    default: *static_cast<qint32*>(data) = qint32(n); break;
    }
    return v;
}

// One step of a property path: the property of an object or of a gadget.
struct PathStep {
    QMetaProperty property;
    QByteArray dynamicName; // a dynamic property of the object
    QString name() const { return dynamicName.isEmpty() ? QLatin1String(property.name()) : QString::fromUtf8(dynamicName); }
};

// The steps of "Font.Color" from the object, and the value at each step.
bool walkPath(QObject* object, const QString& path, std::vector<PathStep>& steps, std::vector<QVariant>& values) {
    const QStringList names = path.split(u'.');
    for (const QString& name : names) {
        PathStep step;
        QVariant value;
        if (steps.empty()) {
            const int index = findProperty(object->metaObject(), name);
            if (index >= 0) {
                step.property = object->metaObject()->property(index);
                value = step.property.read(object);
            } else {
                step.dynamicName = findDynamicProperty(object, name);
                if (step.dynamicName.isEmpty()) return false;
                value = object->property(step.dynamicName.constData());
            }
        } else {
            const QVariant& owner = values.back();
            if (!isGadget(owner.metaType())) return false;
            const QMetaObject* meta = owner.metaType().metaObject();
            const int index = findProperty(meta, name);
            if (index < 0) return false;
            step.property = meta->property(index);
            value = step.property.readOnGadget(owner.constData());
        }
        steps.push_back(step);
        values.push_back(std::move(value));
    }
    return true;
}

// "Items.Count" -> "Items", "Count".
std::pair<QString, QString> splitHead(const QString& path) {
    const qsizetype dot = path.indexOf(u'.');
    if (dot < 0) return {path, QString()};
    return {path.left(dot), path.mid(dot + 1)};
}

QString listLabel(const QObject* object, const QString& list) {
    return object->objectName().isEmpty() ? list : object->objectName() + u'.' + list;
}

// The lines a whole list is given: another list, an array, or a text.
QStringList linesOf(ScriptHost& host, const Value& value) {
    QString name;
    QStringList lines;
    if (auto* own = qobject_cast<TStringList*>(value.asObject()); own && !value.isMember()) return own->Data.lines;
    if (value.isMember() && value.asObject() && host.readStringList(value.asObject(), value.memberPath(), name, lines))
        return lines;
    if (const ValueList* list = value.list()) {
        for (const Value& item : list->items) lines << item.toString();
        return lines;
    }
    return stringListFromText(value.toString());
}

bool takesList(const QString& member) {
    return member.compare(QLatin1String("AddStrings"), Qt::CaseInsensitive) == 0 ||
           member.compare(QLatin1String("Assign"), Qt::CaseInsensitive) == 0;
}

// A member of a string list called: another list given to AddStrings or
// Assign comes as its lines.
Value callListMember(ScriptHost& host, StringListData& list, const QString& member, QVector<Value>& args,
                     const QString& label, bool& changed) {
    if (args.size() == 1 && takesList(member) && args[0].type() == ValueType::Object) {
        std::vector<Value> items;
        for (const QString& line : linesOf(host, args[0])) items.emplace_back(line);
        // A copy: the variable given stays the list it was.
        QVector<Value> lines{Value::array(std::move(items))};
        return callStringListMember(list, member, lines, label, changed);
    }
    return callStringListMember(list, member, args, label, changed);
}

const QString kOwnListLabel = QStringLiteral("TStringList");

QString canonicalPath(const std::vector<PathStep>& steps) {
    QStringList names;
    for (const PathStep& step : steps) names << step.name();
    return names.join(u'.');
}

} // namespace

Value ScriptHost::fromProperty(const QVariant& value) {
    const QMetaType type = value.metaType();
    if (type.flags().testFlag(QMetaType::IsEnumeration) || QByteArray(type.name()).startsWith("QFlags<"))
        return enumNumber(value);
    return Value::fromVariant(value);
}

QVariant ScriptHost::toProperty(const Value& value, QMetaType type) {
    switch (type.id()) {
    case QMetaType::QString: return value.toString();
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int: return QVariant::fromValue(int(value.toInt()));
    case QMetaType::UInt: return QVariant::fromValue(uint(value.toInt()));
    case QMetaType::LongLong: return QVariant::fromValue(qlonglong(value.toInt()));
    case QMetaType::Double: return value.toDouble();
    case QMetaType::Float: return QVariant::fromValue(float(value.toDouble()));
    case QMetaType::QVariant: return value.toVariant();
    case QMetaType::QVariantList:
        if (const ValueList* list = value.list()) {
            QVariantList items;
            for (const Value& item : list->items) items.append(item.toVariant());
            return items;
        }
        return QVariantList{value.toVariant()};
    case QMetaType::QStringList:
        if (value.type() == ValueType::Array || value.type() == ValueType::Set || value.isMember()) return linesOf(*this, value);
        return value.toString().split(u'\n');
    default: break;
    }
    if (type.flags().testFlag(QMetaType::IsEnumeration) || QByteArray(type.name()).startsWith("QFlags<"))
        return enumVariant(type, value.toInt());
    QVariant v = value.toVariant();
    if (v.metaType() != type && !v.convert(type))
        throw Exception(QStringLiteral("Could not convert %1 to %2").arg(value.describe(), QLatin1String(type.name())));
    return v;
}

bool ScriptHost::readStringList(QObject* object, const QString& name, QString& canonical, QStringList& lines) {
    const int index = findProperty(object->metaObject(), name);
    if (index < 0) return false;
    const QMetaProperty p = object->metaObject()->property(index);
    if (p.metaType().id() != QMetaType::QStringList) return false;
    canonical = QLatin1String(p.name());
    lines = p.read(object).toStringList();
    return true;
}

void ScriptHost::writeStringList(QObject* object, const QString& canonical, const QStringList& lines) {
    const int index = findProperty(object->metaObject(), canonical);
    const QMetaProperty p = index >= 0 ? object->metaObject()->property(index) : QMetaProperty();
    if (!p.isWritable()) throw Exception(QStringLiteral("Property '%1' is read-only").arg(canonical));
    if (!p.write(object, lines)) throw Exception(QStringLiteral("Could not set property '%1'").arg(canonical));
}

bool ScriptHost::readProperty(QObject* object, const QString& path, Value& result) {
    if (auto* own = qobject_cast<TStringList*>(object)) {
        QVector<Value> none;
        bool changed = false;
        result = callListMember(*this, own->Data, path, none, kOwnListLabel, changed);
        return true;
    }
    std::vector<PathStep> steps;
    std::vector<QVariant> values;
    const bool walked = walkPath(object, path, steps, values);
    // A string list and its members (Items, Items.Count) are no plain properties.
    if (!walked || values.back().metaType().id() == QMetaType::QStringList) {
        const auto [head, rest] = splitHead(path);
        QString list;
        QStringList lines;
        if (readStringList(object, head, list, lines)) {
            if (rest.isEmpty()) {
                result = Value::member(object, list);
                return true;
            }
            // Count, Text; or a method read without arguments (Items.Clear).
            StringListData data{lines};
            QVector<Value> none;
            bool changed = false;
            result = callListMember(*this, data, rest, none, listLabel(object, list), changed);
            if (changed) writeStringList(object, list, data.lines);
            return true;
        }
        if (!walked) return false;
    }
    const QVariant& v = values.back();
    if (isGadget(v.metaType())) result = Value::member(object, canonicalPath(steps));
    else result = fromProperty(v);
    return true;
}

bool ScriptHost::writeProperty(QObject* object, const QString& path, const Value& value) {
    if (auto* own = qobject_cast<TStringList*>(object)) {
        writeStringListMember(own->Data, path, value, kOwnListLabel);
        return true;
    }
    std::vector<PathStep> steps;
    std::vector<QVariant> values;
    const bool walked = walkPath(object, path, steps, values);
    if (!walked || values.back().metaType().id() == QMetaType::QStringList) {
        const auto [head, rest] = splitHead(path);
        QString list;
        QStringList lines;
        if (readStringList(object, head, list, lines)) {
            StringListData data{lines};
            if (rest.isEmpty()) data.lines = linesOf(*this, value);
            else writeStringListMember(data, rest, value, listLabel(object, list));
            writeStringList(object, list, data.lines);
            return true;
        }
        if (!walked) return false;
    }
    const PathStep& last = steps.back();
    QVariant v;
    if (!last.dynamicName.isEmpty()) {
        v = value.toVariant();
    } else {
        const QMetaProperty& p = last.property;
        if (!p.isWritable())
            throw Exception(QStringLiteral("Property '%1' is read-only").arg(canonicalPath(steps)));
        if (p.isEnumType() && value.type() == ValueType::String) {
            bool ok = false;
            const QByteArray key = value.asString().toUtf8();
            const int n = p.isFlagType() ? p.enumerator().keysToValue(key.constData(), &ok)
                                         : p.enumerator().keyToValue(key.constData(), &ok);
            if (!ok) throw Exception(QStringLiteral("'%1' is not a value of property '%2'").arg(value.asString(), canonicalPath(steps)));
            v = enumVariant(p.metaType(), n);
        } else {
            v = toProperty(value, p.metaType());
        }
    }
    // The changed value goes back through each gadget to the object.
    for (size_t i = steps.size() - 1; i > 0; --i) {
        QVariant& owner = values[i - 1];
        if (!steps[i].property.writeOnGadget(owner.data(), std::move(v)))
            throw Exception(QStringLiteral("Could not set property '%1' to %2").arg(canonicalPath(steps), value.describe()));
        v = owner;
    }
    if (!steps[0].dynamicName.isEmpty()) {
        object->setProperty(steps[0].dynamicName.constData(), v);
        return true;
    }
    if (!steps[0].property.write(object, std::move(v)))
        throw Exception(QStringLiteral("Could not set property '%1' to %2").arg(canonicalPath(steps), value.describe()));
    return true;
}

bool ScriptHost::callMethod(QObject* object, const QString& name, QVector<Value>& args, Value& result) {
    if (auto* own = qobject_cast<TStringList*>(object)) {
        bool changed = false;
        result = callListMember(*this, own->Data, name, args, kOwnListLabel, changed);
        return true;
    }
    const QMetaObject* meta = object->metaObject();
    // QObject's own slots (deleteLater...) are not for scripts.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.access() != QMetaMethod::Public || m.methodType() == QMetaMethod::Signal) continue;
        if (m.parameterCount() != args.size() || m.parameterCount() > 10) continue;
        if (name.compare(QLatin1String(m.name()), Qt::CaseInsensitive) != 0) continue;
        QVariant params[10];
        QGenericArgument generic[10];
        for (int k = 0; k < m.parameterCount(); ++k) {
            params[k] = toProperty(args[k], m.parameterMetaType(k));
            generic[k] = QGenericArgument(m.parameterMetaType(k).name(), params[k].constData());
        }
        QVariant returned;
        QGenericReturnArgument ret;
        if (m.returnMetaType().isValid() && m.returnMetaType().id() != QMetaType::Void) {
            returned = QVariant(m.returnMetaType());
            ret = QGenericReturnArgument(m.returnMetaType().name(), returned.data());
        }
        if (!m.invoke(object, Qt::DirectConnection, ret, generic[0], generic[1], generic[2], generic[3], generic[4],
                      generic[5], generic[6], generic[7], generic[8], generic[9]))
            throw Exception(QStringLiteral("Could not call method '%1'").arg(name));
        result = returned.isValid() ? fromProperty(returned) : Value();
        return true;
    }
    return callStringListMember(object, name, args, result);
}

// Items.Add('x'), Items.Strings(i); Items(i) and SetItems(i, s) for Items[i].
bool ScriptHost::callStringListMember(QObject* object, const QString& name, QVector<Value>& args, Value& result) {
    const auto [head, rest] = splitHead(name);
    QString list;
    StringListData data;
    bool changed = false;
    if (readStringList(object, head, list, data.lines)) {
        if (rest.isEmpty() && args.size() != 1) return false;
        // Items(i) is the list's default property.
        result = callListMember(*this, data, rest, args, listLabel(object, list), changed);
    } else if (rest.isEmpty() && args.size() == 2 && head.startsWith(QLatin1String("Set"), Qt::CaseInsensitive) &&
               readStringList(object, head.mid(3), list, data.lines)) {
        result = callListMember(*this, data, QStringLiteral("Set"), args, listLabel(object, list), changed);
    } else {
        return false;
    }
    if (changed) writeStringList(object, list, data.lines);
    return true;
}

QDateTime ScriptHost::currentDateTime() { return QDateTime::currentDateTime(); }

void ScriptHost::showMessage(const QString& text) { desktop::showMessageBox(text, QString(), desktop::Icon::Information); }

qint64 ScriptHost::messageDialog(const QString& text, qint64 dialogType, const std::vector<qint64>& buttons) {
    // TMsgDlgType: mtWarning, mtError, mtInformation, mtConfirmation, mtCustom.
    static const desktop::Icon icons[] = {desktop::Icon::Warning, desktop::Icon::Error, desktop::Icon::Information,
                                          desktop::Icon::Question, desktop::Icon::None};
    const desktop::Icon icon = dialogType >= 0 && dialogType < 5 ? icons[dialogType] : desktop::Icon::None;
    // TMsgDlgBtn: mbYes, mbNo, mbOK, mbCancel...; the box offers the nearest set it has.
    auto has = [&](qint64 button) { return std::find(buttons.begin(), buttons.end(), button) != buttons.end(); };
    const bool yesNo = has(0) && has(1);
    const desktop::Buttons offered = yesNo && has(3) ? desktop::Buttons::YesNoCancel
                                     : yesNo         ? desktop::Buttons::YesNo
                                     : has(3)        ? desktop::Buttons::OkCancel
                                                     : desktop::Buttons::Ok;
    switch (desktop::showMessageBox(text, QString(), icon, offered)) {
    case desktop::Answer::Ok: return 1;     // mrOk
    case desktop::Answer::Cancel: return 2; // mrCancel
    case desktop::Answer::Yes: return 6;    // mrYes
    case desktop::Answer::No: return 7;     // mrNo
    }
    return 0;
}

} // namespace jx::script
