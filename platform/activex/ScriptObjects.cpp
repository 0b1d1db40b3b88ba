#include "platform/activex/ScriptObjects.h"

#include "platform/activex/CallFailure.h"
#include "platform/activex/ScriptObject.h"

#include <QJsonDocument>
#include <QThread>

namespace jx::activex {

using namespace jx::com;

namespace {

QString kindName(MemberKind kind) {
    switch (kind) {
    case MemberKind::Method: return QStringLiteral("method");
    case MemberKind::Event: return QStringLiteral("event");
    case MemberKind::Property: break;
    }
    return QStringLiteral("property");
}

QJsonObject describe(const Member& m) {
    return QJsonObject{{QStringLiteral("name"), m.name}, {QStringLiteral("kind"), kindName(m.kind)}};
}

} // namespace

QJsonValue EventArgs::toScript(std::size_t i) const { return activex::toScript(at(i), objects_); }

QJsonArray EventArgs::toJson() const {
    QJsonArray values;
    for (std::size_t i = 0; i < size(); ++i) values.append(toScript(i));
    return values;
}

ScriptObjects::ScriptObjects(Callers callers, EventHandler events, TextsHandler texts)
    : callers_(callers), events_(std::move(events)), texts_(std::move(texts)) {}

ScriptObjects::~ScriptObjects() { releaseAll(); }

void ScriptObjects::releaseAll() {
    // Objects may call back while they go (events on release): empty the
    // table first.
    auto gone = std::move(objects_);
    objects_.clear();
    gone.clear();
}

QJsonObject ScriptObjects::adopt(ComPtr<IDispatch> object) { return adopt(std::move(object), std::nullopt); }

ScriptObject::EventHandler ScriptObjects::eventHandler(qint64 id) {
    return [this, id](const QString& event, const DISPPARAMS& params) {
        if (QThread::currentThread() == thread_.thread()) {
            deliver(id, event, params);
            return;
        }
        // The arguments outlive the call only as copies of their own.
        std::vector<Variant> kept;
        kept.reserve(params.cArgs);
        for (UINT i = 0; i < params.cArgs; ++i) {
            Variant arg;
            VariantCopyInd(arg.get(), &params.rgvarg[i]);
            kept.push_back(std::move(arg));
        }
        QMetaObject::invokeMethod(
            &thread_,
            [this, id, event, kept = std::move(kept)] {
                std::vector<VARIANT> args;
                args.reserve(kept.size());
                for (const Variant& arg : kept) args.push_back(*arg.get());
                deliver(id, event, DISPPARAMS{args.data(), nullptr, static_cast<UINT>(args.size()), 0});
            },
            Qt::QueuedConnection);
    };
}

ScriptObject::TextsHandler ScriptObjects::textsHandler(qint64 id) {
    return [this, id](const QString& event, const TextRun& run) {
        if (QThread::currentThread() == thread_.thread()) {
            deliverTexts(id, event, run);
            return;
        }
        // The texts outlive the call only as a copy of their own.
        std::vector<OLECHAR> chars(run.chars + run.bounds[0], run.chars + run.bounds[run.count]);
        std::vector<UINT> bounds(run.bounds, run.bounds + run.count + 1);
        for (UINT& bound : bounds) bound -= run.bounds[0];
        QMetaObject::invokeMethod(
            &thread_,
            [this, id, event, chars = std::move(chars), bounds = std::move(bounds)] {
                deliverTexts(id, event, TextRun{static_cast<UINT>(bounds.size() - 1), chars.data(), bounds.data()});
            },
            Qt::QueuedConnection);
    };
}

QJsonObject ScriptObjects::adopt(ComPtr<IDispatch> object, std::optional<CLSID> clsid) {
    const qint64 id = nextId_++;
    auto hosted = std::make_shared<ScriptObject>(std::move(object), clsid);
    hosted->connectEvents(eventHandler(id), texts_ ? textsHandler(id) : ScriptObject::TextsHandler());
    QJsonArray members;
    for (const Member& m : hosted->members().all()) members.append(describe(m));
    objects_[id] = std::move(hosted);
    return QJsonObject{{QStringLiteral("type"), QStringLiteral("object")},
                       {QStringLiteral("id"), double(id)},
                       {QStringLiteral("members"), members}};
}

void ScriptObjects::deliver(qint64 id, const QString& event, const DISPPARAMS& params) {
    if (!events_ || !objects_.count(id)) return;
    events_(id, event, EventArgs(params, *this));
}

void ScriptObjects::deliverTexts(qint64 id, const QString& event, const TextRun& run) {
    if (!texts_ || !objects_.count(id)) return;
    texts_(id, event, run);
}

IDispatch* ScriptObjects::find(qint64 id) const {
    const auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : it->second->dispatch();
}

std::shared_ptr<ScriptObject> ScriptObjects::object(const QJsonObject& request) const {
    const auto it = objects_.find(request.value(QStringLiteral("id")).toInteger());
    // The script still holds an object of a page that went away.
    if (it == objects_.end()) throw ScriptError(QStringLiteral("The object invoked has disconnected from its clients."));
    return it->second;
}

QJsonValue ScriptObjects::run(const QJsonObject& request) {
    const QString op = request.value(QStringLiteral("op")).toString();
    if (op == QLatin1String("create")) {
        const CreatedObject created =
            request.contains(QStringLiteral("classid"))
                ? CreateByClassId(request.value(QStringLiteral("classid")).toString(), callers_)
                : CreateByProgId(request.value(QStringLiteral("progid")).toString(), callers_);
        return adopt(created.dispatch, created.clsid);
    }
    if (op == QLatin1String("release")) {
        objects_.erase(request.value(QStringLiteral("id")).toInteger());
        return QJsonValue::Null;
    }
    // The call may outlive the script's hold on the object (a nested loop
    // in which the page goes away).
    const std::shared_ptr<ScriptObject> target = object(request);
    const QString name = request.value(QStringLiteral("name")).toString();
    const Member* member = target->resolve(name);
    if (op == QLatin1String("resolve")) return member ? QJsonValue(describe(*member)) : QJsonValue::Null;
    if (!member || member->kind == MemberKind::Event) throw ScriptError(kNoSuchMember);
    const Member chosen = *member;
    if (op == QLatin1String("get")) return toScript(*target->get(chosen).get(), *this);
    if (op == QLatin1String("put")) {
        target->put(chosen, fromScript(request.value(QStringLiteral("value")), *this));
        return QJsonValue::Null;
    }
    if (op == QLatin1String("call")) {
        std::vector<Variant> args;
        for (const QJsonValue& arg : request.value(QStringLiteral("args")).toArray()) args.push_back(fromScript(arg, *this));
        return toScript(*target->call(chosen, std::move(args)).get(), *this);
    }
    throw ScriptError(kNoSuchMember);
}

QJsonObject ScriptObjects::answer(const QJsonObject& request) {
    try {
        return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("value"), run(request)}};
    } catch (const std::exception& e) {
        return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("message"), messageOf(e)}};
    }
}

QString ScriptObjects::answer(const QString& request) {
    const QJsonDocument document = QJsonDocument::fromJson(request.toUtf8());
    const QJsonObject reply = document.isObject()
                                  ? answer(document.object())
                                  : QJsonObject{{QStringLiteral("ok"), false},
                                                {QStringLiteral("message"), QStringLiteral("Invalid request")}};
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
}

} // namespace jx::activex
