#include "service/requests/RequestMasking.h"

#include "report/request/PrintRequestJson.h"

#include <QRegularExpression>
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
// Masks every scalar below `value` except header names; true when it changed.
bool maskValues(Json& value) {
    bool changed = false;
    std::vector<Json*> pending{&value};
    while (!pending.empty()) {
        Json& current = *pending.back();
        pending.pop_back();
        if (current.is_object()) {
            for (auto& [name, member] : current.items())
                if (!isNameMember(name)) pending.push_back(&member);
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
                if (isHeadersName(name)) changed |= maskValues(member);
                else pending.push_back(&member);
            }
        } else if (current.is_array()) {
            for (Json& element : current) pending.push_back(&element);
        }
    }
    return changed;
}

QString maskUnparsed(const QString& text) {
    static const QRegularExpression headers(QStringLiteral("headers"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch start = headers.match(text);
    if (!start.hasMatch()) return text;
    static const QRegularExpression value(
        QStringLiteral(R"RX(("value"\s*:\s*)("(?:[^"\\]|\\.)*"?|[^,}\]\s]+))RX"),
        QRegularExpression::CaseInsensitiveOption);
    QString tail = text.mid(start.capturedStart());
    tail.replace(value, QStringLiteral("\\1\"") + kMaskedValue + QStringLiteral("\""));
    return text.left(start.capturedStart()) + tail;
}

} // namespace

QString MaskRequestText(const QString& text) {
    // Most frames carry no headers: nothing to mask, no need to parse. An
    // escaped name ("head\u0065rs") still takes the full path.
    if (!text.contains(QLatin1String("headers"), Qt::CaseInsensitive) && !text.contains(QLatin1String("\\u")))
        return text;
    const std::string utf8 = text.toStdString();
    // Too deep for a request: refused by the reader, masked as plain text.
    if (JsonNestingDepth(utf8) > kMaxRequestNesting) return maskUnparsed(text);
    Json json = Json::parse(utf8, nullptr, false);
    if (json.is_discarded()) return maskUnparsed(text);
    if (!maskHeaders(json)) return text;
    return QString::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace jx::service
