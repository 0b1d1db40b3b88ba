#include "platform/activex/qjs/EngineBridge.h"

#include "platform/activex/ShimSource.h"

#include <QJSEngine>
#include <QVariant>

namespace jx::activex {

EngineBridge::EngineBridge(QJSEngine& engine, Callers callers)
    : engine_(engine), objects_(callers, [this](qint64 id, const QString& event, const QJsonArray& args) {
          if (fire_.isCallable())
              fire_.call({QJSValue(double(id)), QJSValue(event), engine_.toScriptValue(args.toVariantList())});
      }) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    const QJSValue install = engine_.evaluate(ShimSource(), QStringLiteral("activex.js"));
    const QJSValue wrapSend = engine_.evaluate(
        QStringLiteral("(function (host) { return function (text) { return JSON.parse(host.send(text)); }; })"));
    const QJSValue send = wrapSend.call({engine_.newQObject(this)});
    fire_ = install.call({engine_.globalObject(), send, engine_.newObject()});
}

EngineBridge::~EngineBridge() {
    fire_ = QJSValue();
    objects_.releaseAll();
}

QString EngineBridge::send(const QString& request) { return objects_.answer(request); }

} // namespace jx::activex
