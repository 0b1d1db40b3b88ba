#include "platform/activex/qjs/EngineBridge.h"

#include "platform/activex/ShimSource.h"
#include "platform/com/Bstr.h"

#include <QJSEngine>
#include <QScopeGuard>
#include <QVariant>

namespace jx::activex {

EngineBridge::EngineBridge(QJSEngine& engine, Callers callers)
    : engine_(engine),
      objects_(
          callers, [this](qint64 id, const QString& event, const EventArgs& args) { fire(id, event, args); },
          [this](qint64 id, const QString& event, const com::TextRun& run) { fireTexts(id, event, run); }) {
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    const QJSValue install = engine_.evaluate(ShimSource(), QStringLiteral("activex.js"));
    const QJSValue wrapSend = engine_.evaluate(
        QStringLiteral("(function (host) { return function (text) { return JSON.parse(host.send(text)); }; })"));
    const QJSValue send = wrapSend.call({engine_.newQObject(this)});
    const QJSValue fire = install.call({engine_.globalObject(), send, engine_.newObject()});
    batch_ = fire.property(QStringLiteral("batch"));
}

EngineBridge::~EngineBridge() {
    batch_ = QJSValue();
    waiting_.clear();
    spare_.clear();
    eventNames_.clear();
    objects_.releaseAll();
}

void EngineBridge::fire(qint64 id, const QString& event, const EventArgs& args) {
    if (!batch_.isCallable()) return;
    waiting_.append(QJSValue(double(id)));
    waiting_.append(nameOf(event));
    waiting_.append(QJSValue(int(args.size())));
    for (std::size_t i = 0; i < args.size(); ++i) waiting_.append(toEngine(args, i));
    handOver();
}

void EngineBridge::fireTexts(qint64 id, const QString& event, const com::TextRun& run) {
    if (!batch_.isCallable()) return;
    // One entry for the run, whole before any handler runs.
    waiting_.append(QJSValue(double(id)));
    waiting_.append(nameOf(event));
    waiting_.append(QJSValue(-static_cast<int>(run.count)));
    for (com::UINT i = 0; i < run.count; ++i) waiting_.append(QJSValue(run.at(i).toString()));
    handOver();
}

void EngineBridge::handOver() {
    // Fired inside a call: the script hears of it before the call returns,
    // after whatever came before it.
    if (calls_ > 0 || waiting_.size() >= kMaxWaitingValues) {
        runWaiting();
        return;
    }
    // From the event loop: the events that come with it go along in the
    // same call.
    if (runScheduled_) return;
    runScheduled_ = true;
    // Dropped by Qt when the bridge is gone first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            runScheduled_ = false;
            runWaiting();
        },
        Qt::QueuedConnection);
}

void EngineBridge::runWaiting() {
    // A handler may fire more meanwhile: those gather in the other list.
    while (!waiting_.isEmpty() && batch_.isCallable()) {
        QJSValueList batch;
        batch.swap(spare_);
        batch.swap(waiting_);
        batch_.call(batch);
        batch.clear();
        if (spare_.isEmpty()) spare_.swap(batch);
    }
}

QJSValue EngineBridge::nameOf(const QString& event) {
    auto name = eventNames_.find(event);
    if (name == eventNames_.end()) {
        // Read back from the engine, the value is the engine's own string:
        // handed over as it is, not made anew for each event.
        QJSValue holder = engine_.newArray(1);
        holder.setProperty(0, event.toLower());
        name = eventNames_.emplace(event, holder.property(0)).first;
    }
    return name->second;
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

QString EngineBridge::send(const QString& request) {
    ++calls_;
    const auto done = qScopeGuard([this] { --calls_; });
    return objects_.answer(request);
}

} // namespace jx::activex
