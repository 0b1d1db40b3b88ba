#include "tools/sendrequest/PrintRequestFile.h"

#include "platform/core/Exception.h"
#include "report/TemplateText.h"

#include <QFile>
#include <nlohmann/json.hpp>

namespace jx::tools {

namespace {

using Json = nlohmann::ordered_json;

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Exception(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

void replaceWebAddress(Json& value, const std::string& address) {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        static const std::string placeholder = "${web}";
        for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + address.size()))
            text.replace(at, placeholder.size(), address);
        value = text;
    } else if (value.is_structured()) {
        for (auto& member : value) replaceWebAddress(member, address);
    }
}

} // namespace

QString BuildPrintRequest(const PrintRequestFiles& files) {
    Json request = Json::parse(readFile(files.request).toStdString(), nullptr, false);
    if (!request.is_object()) throw Exception(QStringLiteral("%1 does not hold a JSON object").arg(files.request));
    replaceWebAddress(request, files.webAddress.toStdString());
    if (!files.templateXml.isEmpty())
        request["entity"] = TemplateText::encode(readFile(files.templateXml)).toStdString();
    if (!files.dataXml.isEmpty()) request["format"] = readFile(files.dataXml).toStdString();
    if (!files.command.isEmpty()) request["command"] = files.command.toStdString();
    return QString::fromStdString(request.dump());
}

} // namespace jx::tools
