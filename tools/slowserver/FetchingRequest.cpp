#include "tools/slowserver/FetchingRequest.h"

#include <nlohmann/json.hpp>

namespace jx::tools {

std::string fetchingPrintRequest(const std::string& host, const std::string& entity) {
    nlohmann::ordered_json request;
    request["rptid"] = "slow";
    request["command"] = "print";
    request["entity"] = entity;
    request["format"] = "";
    request["servicepath"] = host + "/jx/formservice?from=print";
    request["imagepath"] = host + "/jx/pictures/";
    request["serviceParameters"]["host"] = host;
    request["serviceParameters"]["contextpath"] = "/jx";
    request["serviceParameters"]["parameters"] = nlohmann::ordered_json::array();
    request["serviceParameters"]["headers"] = nlohmann::ordered_json::array();
    return request.dump();
}

} // namespace jx::tools
