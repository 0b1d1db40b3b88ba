#pragma once
// The ActiveX bridge in a QJSEngine: defines ActiveXObject on the engine's
// global object. Calls are synchronous; events call the script's handlers
// on the engine's thread as they arrive (while the script waits in the
// event loop, or inside a call when the object fires at once).
#include "platform/activex/ScriptObjects.h"

#include <QJSValue>
#include <QObject>
#include <map>

class QJSEngine;

namespace jx::activex {

class EngineBridge : public QObject {
    Q_OBJECT
public:
    // Goes before the engine does.
    explicit EngineBridge(QJSEngine& engine, Callers callers = Callers::Trusted);
    ~EngineBridge() override;

    std::size_t objectCount() const { return objects_.count(); }

    // The script side's one way in: a request as JSON text, the answer too.
    Q_INVOKABLE QString send(const QString& request);

private:
    void fire(qint64 id, const QString& event, const EventArgs& args);
    QJSValue toEngine(const EventArgs& args, std::size_t i);

    QJSEngine& engine_;
    ScriptObjects objects_;
    QJSValue fire_;
    QJSValue spread_;
    // The engine's own strings of the event names in lower case, made once.
    std::map<QString, QJSValue> eventNames_;
};

} // namespace jx::activex
