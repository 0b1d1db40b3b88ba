#pragma once
// The objects of one script context (a page, a script file) and the one
// request through which the script's side of the bridge uses them. A request
// is a JSON object {op, ...}; the answer {ok: true, value} or
// {ok: false, message}, the message being what the script's error carries:
//
//   create  {progid} or {classid}  -> object description
//   resolve {id, name}             -> {name, kind} or null
//   get     {id, name}             -> value
//   put     {id, name, value}      -> nothing
//   call    {id, name, args}       -> value
//   release {id}                   -> nothing
//
// An object description is {type: "object", id, members: [{name, kind}]},
// kind "method", "property" or "event". Events of the objects go to the
// context's event handler on the thread the context lives on.
#include "platform/activex/ObjectCreation.h"
#include "platform/activex/ScriptObject.h"
#include "platform/activex/ScriptValues.h"
#include "platform/com/TextEvents.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <functional>
#include <map>
#include <memory>

namespace jx::activex {

// An event's arguments in the script's order, valid for the handler's call
// only. Read one by one (raw or in the bridge's value form) or all as JSON.
class EventArgs {
public:
    EventArgs(const com::DISPPARAMS& params, ObjectIds& objects) : params_(params), objects_(objects) {}

    std::size_t size() const { return params_.cArgs; }
    // The object passes them last first.
    const com::VARIANT& at(std::size_t i) const { return params_.rgvarg[params_.cArgs - 1 - i]; }
    QJsonValue toScript(std::size_t i) const;
    QJsonArray toJson() const;

private:
    const com::DISPPARAMS& params_;
    ObjectIds& objects_;
};

class ScriptObjects final : private ObjectIds {
public:
    using EventHandler = std::function<void(qint64 id, const QString& event, const EventArgs& args)>;
    // A run of one event's firings, each with one text, valid for the call
    // only: the handler takes the whole run before a script handler runs.
    using TextsHandler = std::function<void(qint64 id, const QString& event, const com::TextRun& run)>;

    // Without `texts` the objects fire every event through `events`.
    ScriptObjects(Callers callers, EventHandler events, TextsHandler texts = {});
    ~ScriptObjects();
    ScriptObjects(const ScriptObjects&) = delete;
    ScriptObjects& operator=(const ScriptObjects&) = delete;

    QJsonObject answer(const QJsonObject& request);
    // The same with JSON texts.
    QString answer(const QString& request);

    // Lets go of every object (the page went away).
    void releaseAll();
    std::size_t count() const { return objects_.size(); }

private:
    QJsonObject adopt(com::ComPtr<com::IDispatch> object) override;
    com::IDispatch* find(qint64 id) const override;

    QJsonObject adopt(com::ComPtr<com::IDispatch> object, std::optional<com::CLSID> clsid);
    std::shared_ptr<ScriptObject> object(const QJsonObject& request) const;
    QJsonValue run(const QJsonObject& request);
    // The object's events go to the context's thread: at once from there,
    // else copied and queued.
    ScriptObject::EventHandler eventHandler(qint64 id);
    ScriptObject::TextsHandler textsHandler(qint64 id);
    void deliver(qint64 id, const QString& event, const com::DISPPARAMS& params);
    void deliverTexts(qint64 id, const QString& event, const com::TextRun& run);

    Callers callers_;
    EventHandler events_;
    TextsHandler texts_;
    // Events from other threads are handed over through this one's.
    QObject thread_;
    qint64 nextId_ = 1;
    std::map<qint64, std::shared_ptr<ScriptObject>> objects_;
};

} // namespace jx::activex
