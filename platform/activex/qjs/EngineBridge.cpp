#include "platform/activex/qjs/EngineBridge.h"

#include "platform/activex/ShimSource.h"
#include "platform/com/Bstr.h"

#include <QJSEngine>
#include <QVariant>

namespace jx::activex {

EngineBridge::EngineBridge(QJSEngine& engine, Callers callers)
    : engine_(engine),
      objects_(callers, [this](qint64 id, const QString& event, const EventArgs& args) { fire(id, event, args); }) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    const QJSValue install = engine_.evaluate(ShimSource(), QStringLiteral("activex.js"));
    const QJSValue wrapSend = engine_.evaluate(
        QStringLiteral("(function (host) { return function (text) { return JSON.parse(host.send(text)); }; })"));
    const QJSValue send = wrapSend.call({engine_.newQObject(this)});
    fire_ = install.call({engine_.globalObject(), send, engine_.newObject()});
    spread_ = fire_.property(QStringLiteral("spread"));
}

EngineBridge::~EngineBridge() {
    fire_ = QJSValue();
    spread_ = QJSValue();
    eventNames_.clear();
    objects_.releaseAll();
}

void EngineBridge::fire(qint64 id, const QString& event, const EventArgs& args) {
    constexpr std::size_t kSpread = 4;
    if (args.size() > kSpread || !spread_.isCallable()) {
        if (!fire_.isCallable()) return;
        QJSValue values = engine_.newArray(uint(args.size()));
        for (std::size_t i = 0; i < args.size(); ++i) values.setProperty(quint32(i), toEngine(args, i));
        fire_.call({QJSValue(double(id)), QJSValue(event), values});
        return;
    }
    auto name = eventNames_.find(event);
    if (name == eventNames_.end()) name = eventNames_.emplace(event, engine_.toScriptValue(event.toLower())).first;
    // One call per event with the arguments spread: no array, no JSON text,
    // no new name between the object and the handler.
    QJSValueList values;
    values.reserve(3 + qsizetype(args.size()));
    values.append(QJSValue(double(id)));
    values.append(name->second);
    values.append(QJSValue(int(args.size())));
    for (std::size_t i = 0; i < args.size(); ++i) values.append(toEngine(args, i));
    spread_.call(values);
}

QJSValue EngineBridge::toEngine(const EventArgs& args, std::size_t i) {
    // Texts, the most common by far, as they are.
    if (const com::VARIANT& raw = args.at(i); raw.vt == com::VT_BSTR) return QJSValue(com::toQString(raw.bstrVal));
    const QJsonValue value = args.toScript(i);
    switch (value.type()) {
    case QJsonValue::String: return QJSValue(value.toString());
    case QJsonValue::Double: return QJSValue(value.toDouble());
    case QJsonValue::Bool: return QJSValue(value.toBool());
    default: break;
    }
    // Tagged values (objects, dates, empty, null) the script side decodes.
    return engine_.toScriptValue(value.toVariant());
}

QString EngineBridge::send(const QString& request) { return objects_.answer(request); }

} // namespace jx::activex
