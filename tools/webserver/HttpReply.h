#pragma once
// One HTTP answer of the reference web server.
#include <string>
#include <utility>
#include <vector>

namespace jx::tools {

struct HttpReply {
    unsigned status = 200;
    std::string contentType = "text/xml; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;  // besides content type and length
    std::string body;
};

inline HttpReply xmlReply(std::string body) { return HttpReply{200, "text/xml; charset=utf-8", {}, std::move(body)}; }
inline HttpReply textReply(unsigned status, std::string body) {
    return HttpReply{status, "text/plain; charset=utf-8", {}, std::move(body)};
}

} // namespace jx::tools
