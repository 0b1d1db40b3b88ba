#include "report/engine/script/ScriptHost.h"

#include "platform/core/Exception.h"
#include "platform/desktop/MessageBox.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>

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

// The value as a QVariant of the given type, converted the script's way.
QVariant toVariantOf(const Value& value, QMetaType type) {
    switch (type.id()) {
    case QMetaType::QString: return value.toString();
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int: return QVariant::fromValue(int(value.toInt()));
    case QMetaType::UInt: return QVariant::fromValue(uint(value.toInt()));
    case QMetaType::LongLong: return QVariant::fromValue(qlonglong(value.toInt()));
    case QMetaType::Double: return value.toDouble();
    case QMetaType::Float: return QVariant::fromValue(float(value.toDouble()));
    case QMetaType::QVariant: return value.toVariant();
    default: break;
    }
    QVariant v = value.toVariant();
    if (v.metaType() != type && !v.convert(type))
        throw Exception(QStringLiteral("Could not convert %1 to %2").arg(value.describe(), QLatin1String(type.name())));
    return v;
}

} // namespace

bool ScriptHost::readProperty(QObject* object, const QString& name, Value& result) {
    const int index = findProperty(object->metaObject(), name);
    if (index >= 0) {
        const QMetaProperty p = object->metaObject()->property(index);
        const QVariant v = p.read(object);
        if (p.isEnumType() && !p.isFlagType()) result = qint64(v.toInt());
        else result = Value::fromVariant(v);
        return true;
    }
    const QByteArray dynamic = findDynamicProperty(object, name);
    if (dynamic.isEmpty()) return false;
    result = Value::fromVariant(object->property(dynamic.constData()));
    return true;
}

bool ScriptHost::writeProperty(QObject* object, const QString& name, const Value& value) {
    const int index = findProperty(object->metaObject(), name);
    if (index >= 0) {
        const QMetaProperty p = object->metaObject()->property(index);
        if (!p.isWritable()) throw Exception(QStringLiteral("Property '%1' is read-only").arg(QLatin1String(p.name())));
        QVariant v;
        if (p.isEnumType() && value.type() == ValueType::String) {
            bool ok = false;
            const int key = p.enumerator().keyToValue(value.asString().toUtf8().constData(), &ok);
            if (!ok) throw Exception(QStringLiteral("'%1' is not a value of property '%2'").arg(value.asString(), QLatin1String(p.name())));
            v = key;
        } else if (p.isEnumType()) {
            v = int(value.toInt());
        } else {
            v = toVariantOf(value, p.metaType());
        }
        if (!p.write(object, v))
            throw Exception(QStringLiteral("Could not set property '%1' to %2").arg(QLatin1String(p.name()), value.describe()));
        return true;
    }
    const QByteArray dynamic = findDynamicProperty(object, name);
    if (dynamic.isEmpty()) return false;
    object->setProperty(dynamic.constData(), value.toVariant());
    return true;
}

bool ScriptHost::callMethod(QObject* object, const QString& name, QVector<Value>& args, Value& result) {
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
            params[k] = toVariantOf(args[k], m.parameterMetaType(k));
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
        result = Value::fromVariant(returned);
        return true;
    }
    return false;
}

QDateTime ScriptHost::currentDateTime() { return QDateTime::currentDateTime(); }

void ScriptHost::showMessage(const QString& text) { desktop::showMessageBox(text, QString(), desktop::Icon::Information); }

} // namespace jx::script
