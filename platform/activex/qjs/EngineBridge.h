#pragma once
// The ActiveX bridge in a QJSEngine: defines ActiveXObject on the engine's
// global object. Calls are synchronous. Events call the script's handlers on
// the engine's thread, in the order they were fired: one fired inside a call
// (the object fires at once) before the call returns; those that arrive from
// the event loop (while the script waits) are gathered and handed to the
// script together, once the event loop comes back to the bridge. A run of
// texts an object hands over in one call (ITextEventSink) goes along as one
// entry, its handler still called once per text.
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
    // A flood of events still reaches the script in calls of bounded size.
    static constexpr qsizetype kMaxWaitingValues = 4096;

    void fire(qint64 id, const QString& event, const EventArgs& args);
    void fireTexts(qint64 id, const QString& event, const com::TextRun& run);
    // Runs the waiting events now when inside a call or when many wait,
    // else once the event loop comes back.
    void handOver();
    // Hands the waiting events to the script's handlers.
    void runWaiting();
    QJSValue nameOf(const QString& event);
    QJSValue toEngine(const EventArgs& args, std::size_t i);

    QJSEngine& engine_;
    ScriptObjects objects_;
    QJSValue batch_;  // the script side's fire.batch
    // Events not handed to the script yet, as fire.batch takes them; swapped
    // with spare_ for each batch, so both keep their room.
    QJSValueList waiting_;
    QJSValueList spare_;
    bool runScheduled_ = false;
    int calls_ = 0;  // calls of the script into objects under way
    // The engine's own strings of the event names in lower case, made once.
    std::map<QString, QJSValue> eventNames_;
};

} // namespace jx::activex
