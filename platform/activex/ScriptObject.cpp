#include "platform/activex/ScriptObject.h"

#include "platform/activex/CallFailure.h"
#include "platform/com/ErrorInfo.h"

#include <map>
#include <memory>

namespace jx::activex {

using namespace jx::com;

ScriptObject::ScriptObject(ComPtr<IDispatch> object, std::optional<CLSID> clsid) : object_(std::move(object)) {
    members_.addInterface(InterfaceInfo(object_.get()).get());
    events_ = FindEventInterface(object_.get(), clsid);
    if (events_) members_.addEvents(events_->info.get());
}

ScriptObject::~ScriptObject() {
    if (sink_) {
        sink_->disconnect();
        events_->point->Unadvise(cookie_);
    }
}

const Member* ScriptObject::resolve(const QString& name) {
    if (const Member* known = members_.find(name)) return known;
    QString text = name;
    LPOLESTR names[] = {const_cast<LPOLESTR>(oleText(text))};
    DISPID dispid = DISPID_UNKNOWN;
    if (FAILED(object_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &dispid))) return nullptr;
    members_.add({name, dispid, MemberKind::Property});
    return members_.find(name);
}

Variant ScriptObject::get(const Member& member) {
    std::vector<Variant> none;
    return invoke(member, DISPATCH_PROPERTYGET, none, false);
}

void ScriptObject::put(const Member& member, const Variant& value) {
    std::vector<Variant> args{value};
    invoke(member, DISPATCH_PROPERTYPUT, args, true);
}

Variant ScriptObject::call(const Member& member, std::vector<Variant> args) {
    return invoke(member, DISPATCH_METHOD, args, false);
}

Variant ScriptObject::invoke(const Member& member, WORD flags, std::vector<Variant>& args, bool namedPut) {
    // Arguments go last first.
    std::vector<VARIANT> reversed;
    reversed.reserve(args.size());
    for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(*it->get());
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), namedPut ? &putId : nullptr, static_cast<UINT>(reversed.size()),
                      namedPut ? 1u : 0u};
    Variant result;
    EXCEPINFO info{};
    UINT argError = 0;
    // A description left by an earlier call is not this call's.
    SetErrorInfo(0, nullptr);
    // The object stays alive while it runs, even when the script lets go of it.
    const ComPtr<IDispatch> object = object_;
    const HRESULT hr = object->Invoke(member.dispid, IID_NULL, LOCALE_USER_DEFAULT, flags, &params,
                                      flags == DISPATCH_PROPERTYPUT ? nullptr : result.get(), &info, &argError);
    if (FAILED(hr)) throw ScriptError(failureText(hr, hr == DISP_E_EXCEPTION ? &info : nullptr));
    return result;
}

void ScriptObject::connectEvents(EventHandler handler, TextsHandler texts) {
    if (!events_ || sink_) return;
    // The sink may be called from another thread: it keeps its own copy of the names.
    auto names = std::make_shared<const std::map<DISPID, QString>>([this] {
        std::map<DISPID, QString> all;
        for (const Member& m : members_.all())
            if (m.kind == MemberKind::Event) all.emplace(m.dispid, m.name);
        return all;
    }());
    EventSink::TextsHandler runs;
    if (texts)
        runs = [names, texts = std::move(texts)](DISPID dispid, const TextRun& run) {
            if (const auto name = names->find(dispid); name != names->end()) texts(name->second, run);
        };
    auto sink = EventSink::create(
        events_->iid,
        [names, handler = std::move(handler)](DISPID dispid, const DISPPARAMS& params) {
            if (const auto name = names->find(dispid); name != names->end()) handler(name->second, params);
        },
        std::move(runs));
    DWORD cookie = 0;
    if (FAILED(events_->point->Advise(static_cast<IDispatch*>(sink.get()), &cookie))) return;
    sink_ = std::move(sink);
    cookie_ = cookie;
}

} // namespace jx::activex
