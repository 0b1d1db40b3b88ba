#include "service/requests/RequestMasking.h"

#include <QRegularExpression>
#include <nlohmann/json.hpp>

namespace jx::service {

namespace {

using Json = nlohmann::ordered_json;

bool isHeadersName(const std::string& name) {
    return QString::fromStdString(name).compare(QLatin1String("headers"), Qt::CaseInsensitive) == 0;
}
bool isNameMember(const std::string& name) {
    return QString::fromStdString(name).compare(QLatin1String("name"), Qt::CaseInsensitive) == 0;
}

// Masks every scalar below `value` except header names; true when it changed.
bool maskValues(Json& value) {
    if (value.is_object()) {
        bool changed = false;
        for (auto& [name, member] : value.items()) {
            if (!isNameMember(name)) changed |= maskValues(member);
        }
        return changed;
    }
    if (value.is_array()) {
        bool changed = false;
        for (Json& element : value) changed |= maskValues(element);
        return changed;
    }
    if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) return false;
    value = kMaskedValue.toStdString();
    return true;
}

// Finds "headers" members anywhere and masks what they hold.
bool maskHeaders(Json& value) {
    bool changed = false;
    if (value.is_object()) {
        for (auto& [name, member] : value.items())
            changed |= isHeadersName(name) ? maskValues(member) : maskHeaders(member);
    } else if (value.is_array()) {
        for (Json& element : value) changed |= maskHeaders(element);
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
    Json json = Json::parse(text.toStdString(), nullptr, false);
    if (json.is_discarded()) return maskUnparsed(text);
    if (!maskHeaders(json)) return text;
    return QString::fromStdString(json.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace jx::service
