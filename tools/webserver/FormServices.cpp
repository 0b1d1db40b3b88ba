#include "tools/webserver/FormServices.h"

#include <algorithm>
#include <optional>

#include <QByteArray>
#include <nlohmann/json.hpp>

#include "platform/core/Exception.h"
#include "tools/webserver/DatasetXml.h"
#include "tools/webserver/SqlQuery.h"
#include "tools/webserver/XmlText.h"

namespace jx::tools {
namespace {

using Json = nlohmann::json;

[[noreturn]] void refuse(const std::string& message) { throw Exception(QString::fromStdString(message)); }

Json parseObject(const std::string& text, const char* what) {
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) refuse(std::string(what) + " is not a JSON object");
    return json;
}

// A member read as text: null reads as empty, other values as their JSON text.
std::optional<std::string> memberText(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    if (found->is_null()) return std::string{};
    if (found->is_string()) return found->get<std::string>();
    return found->dump();
}

std::string requiredText(const Json& object, const char* key) {
    auto value = memberText(object, key);
    if (!value) refuse(std::string("the member ") + key + " is missing");
    return *value;
}

std::string trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) { return c <= ' '; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
    return std::string(begin, end);
}

Json contentObject(const QueryParameters& parameters) {
    const auto content = queryValue(parameters, "content");
    if (!content) refuse("the parameter content is missing");
    return parseObject(*content, "the parameter content");
}

HttpReply getSchema(const FormServiceContext& context, const std::string& body) {
    const Json request = parseObject(body, "the request body");
    return xmlReply(rootReply(context.state.templateText(requiredText(request, "rptid")).value_or(std::string{})));
}

HttpReply newSchema(const FormServiceContext& context, const std::string& body) {
    const Json request = parseObject(body, "the request body");
    const std::string rptid =
        context.state.addTemplate(requiredText(request, "entity"), memberText(request, "rptname").value_or(""));
    return xmlReply(rootReply(rptid));
}

HttpReply modifySchema(const FormServiceContext& context, const std::string& body) {
    const Json request = parseObject(body, "the request body");
    const std::string rptid = requiredText(request, "rptid");
    if (trimmed(rptid).empty()) refuse("the member rptid is empty");
    context.state.putTemplate(rptid, requiredText(request, "entity"), memberText(request, "rptname").value_or(""));
    return xmlReply(rootReply(rptid));
}

HttpReply openDatasetFromSql(const FormServiceContext& context, const std::string& body) {
    QByteArray base64 = QByteArray::fromStdString(body);
    base64.replace('\r', "").replace('\n', "").replace(' ', "").replace('\t', "");
    const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) refuse("the request body is not Base64");
    const std::string sql = decoded.decoded.toStdString();
    if (trimmed(sql).empty()) refuse("the SQL text is empty");
    return xmlReply(datasetXml(runReadOnlyQuery(context.sampleDb, sql), context.sqlDatasetName));
}

HttpReply getPrintedCount(const FormServiceContext& context, const QueryParameters& parameters) {
    const Json content = contentObject(parameters);
    const int count = context.state.printedCount(requiredText(content, "billno"), requiredText(content, "rptid"));
    return xmlReply(rootReply(std::to_string(count)));
}

HttpReply addPrinter(const FormServiceContext& context, const QueryParameters& parameters) {
    const Json content = contentObject(parameters);
    context.state.addPrintRecord({requiredText(content, "billno"), requiredText(content, "rptid"),
                                  memberText(content, "ruleid").value_or("")});
    return xmlReply(rootReply("1"));
}

} // namespace

HttpReply answerFormService(const FormServiceContext& context, const std::string& service,
                            const QueryParameters& parameters, const std::string& body) {
    try {
        if (service == "print.getSchema") return getSchema(context, body);
        if (service == "print.newSchema") return newSchema(context, body);
        if (service == "print.modifySchema") return modifySchema(context, body);
        if (service == "db.openDatasetfromSQL") return openDatasetFromSql(context, body);
        if (service == "print.getPrintedCount") return getPrintedCount(context, parameters);
        if (service == "print.addPrinter") return addPrinter(context, parameters);
        return xmlReply(errmsgReply("unknown service " + service));
    } catch (const std::exception& e) {
        return xmlReply(errmsgReply(messageOf(e).toStdString()));
    }
}

} // namespace jx::tools
