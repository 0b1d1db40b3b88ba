#pragma once
// The form services of the web application's server, one function each:
// request in, reply document out. Refusals answer <errmsg>.
#include <filesystem>
#include <string>

#include "tools/webserver/HttpReply.h"
#include "tools/webserver/ServerState.h"
#include "tools/webserver/UrlText.h"

namespace jx::tools {

struct FormServiceContext {
    ServerState& state;
    const std::filesystem::path& sampleDb;
    const std::string& sqlDatasetName;
};

// service: the "service" parameter; body: the request body.
HttpReply answerFormService(const FormServiceContext& context, const std::string& service,
                            const QueryParameters& parameters, const std::string& body);

} // namespace jx::tools
