#pragma once
// One object a script holds: its members by name, calls through IDispatch
// (property get and put, methods) and, when it fires events, a sink on its
// event point for as long as the script holds it.
#include "platform/activex/DispatchMembers.h"
#include "platform/activex/EventSink.h"

#include <functional>
#include <optional>
#include <vector>

namespace jx::activex {

class ScriptObject {
public:
    // The arguments as the object passed them (last first), valid for the call only.
    using EventHandler = std::function<void(const QString& event, const com::DISPPARAMS& params)>;
    // A run of one event's firings with one text each (EventSink::TextsHandler).
    using TextsHandler = std::function<void(const QString& event, const com::TextRun& run)>;

    ScriptObject(com::ComPtr<com::IDispatch> object, std::optional<com::CLSID> clsid);
    ~ScriptObject();
    ScriptObject(const ScriptObject&) = delete;
    ScriptObject& operator=(const ScriptObject&) = delete;

    com::IDispatch* dispatch() const { return object_.get(); }
    const DispatchMembers& members() const { return members_; }

    // A member by name in any letter case: from the type information, else
    // a property the object knows by that name; null when it knows none.
    const Member* resolve(const QString& name);

    // Throw ScriptError with the object's description of a failure.
    com::Variant get(const Member& member);
    void put(const Member& member, const com::Variant& value);
    com::Variant call(const Member& member, std::vector<com::Variant> args);

    // Connects the sink; events of the object reach `handler` from then on,
    // runs of texts `texts` when it is given (else they come one by one).
    void connectEvents(EventHandler handler, TextsHandler texts = {});

private:
    com::Variant invoke(const Member& member, com::WORD flags, std::vector<com::Variant>& args, bool namedPut);

    com::ComPtr<com::IDispatch> object_;
    DispatchMembers members_;
    std::optional<EventInterface> events_;
    com::ComPtr<EventSink> sink_;
    com::DWORD cookie_ = 0;
};

} // namespace jx::activex
