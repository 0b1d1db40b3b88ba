#pragma once
// A print request that sends the report document to a given web server: its
// template is fetched from there unless `entity` carries one.
#include <string>

namespace jx::tools {

std::string fetchingPrintRequest(const std::string& host, const std::string& entity = {});

} // namespace jx::tools
