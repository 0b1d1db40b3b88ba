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

// Texts without any of these words (compared as MaskRequestText compares
// names, without case) have nothing to mask. One pass over the text rather
// than a search per word: most frames (heartbeats) hold none of them.
bool mayHoldSecrets(QStringView text) {
    static const QLatin1StringView kTriggers[] = {
        QLatin1StringView("headers"), QLatin1StringView("servicepath"), QLatin1StringView("session"),
        QLatin1StringView("parameters"), QLatin1StringView("password"), QLatin1StringView("value"),
        QLatin1StringView("cookie"), QLatin1StringView("token"), QLatin1StringView("authorization"),
        QLatin1StringView("\\u")};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const char16_t first = c < 0x80 ? (c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c)
                                        : text[i].toCaseFolded().unicode();
        for (const QLatin1StringView trigger : kTriggers)
            if (first == char16_t(trigger.front().unicode()) && text.sliced(i).startsWith(trigger, Qt::CaseInsensitive))
                return true;
    }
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

QString RequestLogMasker::operator()(const QString& text) {
    // Holding text_ keeps its characters from being changed or freed, so the
    // same address and size mean the same string.
    if (text.constData() != text_.constData() || text.size() != text_.size()) {
        masked_ = MaskRequestLogText(text);
        text_ = text;
    }
    return masked_;
}

} // namespace jx::service
