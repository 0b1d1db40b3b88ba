#pragma once
// A plain HTTP client for the server's tests: libcurl for ordinary calls, a
// raw socket where the exact bytes of the request matter.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jx::test {

struct HttpCall {
    std::string method = "POST";
    std::string url;
    std::string body;
    std::vector<std::string> headers;  // "Name: value" lines, sent in this order after curl's own
    bool followRedirects = false;      // a POST stays a POST after 301/302
};

struct HttpResult {
    long status = 0;  // 0 when the transfer failed
    std::string body;
    std::string contentType;
    std::optional<std::string> location;
    std::string error;  // curl's message when the transfer failed
};

HttpResult httpCall(const HttpCall& call);
inline HttpResult httpPost(const std::string& url, const std::string& body = {}) { return httpCall({"POST", url, body, {}, false}); }

// Sends the bytes as they stand to 127.0.0.1:port and answers everything the
// server writes back until it closes the connection.
std::string rawExchange(uint16_t port, const std::string& request);

// The print clients' URL encoding of a query value.
std::string urlEncode(const std::string& text);

} // namespace jx::test
