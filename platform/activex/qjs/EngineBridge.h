#pragma once
// The ActiveX bridge in a QJSEngine: defines ActiveXObject on the engine's
// global object. Calls are synchronous; events call the script's handlers
// on the engine's thread as they arrive (while the script waits in the
// event loop, or inside a call when the object fires at once).
#include "platform/activex/ScriptObjects.h"

#include <QJSValue>
#include <QObject>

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
    QJSEngine& engine_;
    ScriptObjects objects_;
    QJSValue fire_;
};

} // namespace jx::activex
