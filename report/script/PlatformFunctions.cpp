#include "report/script/PlatformFunctions.h"

#include <nlohmann/json.hpp>

namespace jx::platformfunctions {

QString cacheFolderText(const QString& path) {
    if (path.endsWith(u'\\')) return path;
    return path + u'\\';
}

QString printCountBody(const QString& billno, const QString& rptid) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["billno"] = billno.toStdString();
    body["rptid"] = rptid.toStdString();
    return QString::fromStdString(body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

QString printRecordBody(const QString& billno, const QString& rptid, const QString& ruleid) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["billno"] = billno.toStdString();
    body["rptid"] = rptid.toStdString();
    body["ruleid"] = ruleid.toStdString();
    return QString::fromStdString(body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace jx::platformfunctions
