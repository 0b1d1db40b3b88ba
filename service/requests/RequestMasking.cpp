#include "service/requests/RequestMasking.h"

#include "report/request/PrintRequestJson.h"
#include "platform/log/LogText.h"
#include "service/requests/UnparsedMasking.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace jx::service {

namespace {

using Json = nlohmann::ordered_json;

bool isHeadersName(const std::string& name) {
    return QString::fromStdString(name).compare(QLatin1String("headers"), Qt::CaseInsensitive) == 0;
}
bool isNameMember(const std::string& name) {
    return QString::fromStdString(name).compare(QLatin1String("name"), Qt::CaseInsensitive) == 0;
}

// Walks explicitly rather than recursing: a hostile text may nest deeply.
// Masks every scalar below `value`, except the values of "name" members when
// `keepNames` is set; true when it changed.
bool maskValues(Json& value, bool keepNames) {
    bool changed = false;
    std::vector<Json*> pending{&value};
    while (!pending.empty()) {
        Json& current = *pending.back();
        pending.pop_back();
        if (current.is_object()) {
            for (auto& [name, member] : current.items())
                if (!keepNames || !isNameMember(name)) pending.push_back(&member);
        } else if (current.is_array()) {
            for (Json& element : current) pending.push_back(&element);
        } else if (!current.is_null() && !(current.is_string() && current.get_ref<const std::string&>().empty())) {
            current = kMaskedValue.toStdString();
            changed = true;
        }
    }
    return changed;
}

// Finds "headers" members anywhere and masks what they hold.
bool maskHeaders(Json& root) {
    bool changed = false;
    std::vector<Json*> pending{&root};
    while (!pending.empty()) {
        Json& current = *pending.back();
        pending.pop_back();
        if (current.is_object()) {
            for (auto& [name, member] : current.items()) {
                if (isHeadersName(name)) changed |= maskValues(member, true);
                else pending.push_back(&member);
            }
        } else if (current.is_array()) {
            for (Json& element : current) pending.push_back(&element);
        }
    }
    return changed;
}

// The page's own query texts: the values of `servicepath`'s query and of
// `serviceParameters.parameters` (their names stay).
bool maskQueries(Json& root) {
    if (!root.is_object()) return false;
    bool changed = false;
    if (const auto path = root.find("servicepath"); path != root.end() && path->is_string()) {
        const QString url = QString::fromStdString(path->get<std::string>());
        const QString masked = MaskQueryValues(url);
        if (masked != url) {
            *path = masked.toStdString();
            changed = true;
        }
    }
    if (const auto service = root.find("serviceParameters"); service != root.end() && service->is_object()) {
        if (const auto parameters = service->find("parameters"); parameters != service->end())
            changed |= maskValues(*parameters, false);
    }
    return changed;
}

// Texts without any of these have nothing to mask.
bool mayHoldSecrets(const QString& text) {
    static const char* const kTriggers[] = {"headers", "servicepath", "parameters", "value",  "cookie",
                                            "token",   "password",    "session",    "authorization", "\\u"};
    for (const char* trigger : kTriggers)
        if (text.contains(QLatin1String(trigger), Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace

QString MaskRequestText(const QString& text) {
    // Most frames (heartbeats) have nothing to mask and need no parsing. An
    // escaped name ("head\u0065rs") still takes the full path.
    if (!mayHoldSecrets(text)) return text;
    const std::string utf8 = text.toStdString();
    // Too deep for a request: refused by the reader, masked as plain text.
    if (JsonNestingDepth(utf8) > kMaxRequestNesting) return MaskUnparsedText(text);
    Json json = Json::parse(utf8, nullptr, false);
    if (json.is_discarded()) return MaskUnparsedText(text);
    const bool headers = maskHeaders(json);
    const bool queries = maskQueries(json);
    if (!headers && !queries) return text;
    return QString::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString MaskRequestLogText(const QString& text) { return log::CapLogText(MaskRequestText(text)); }

} // namespace jx::service
