#include "tests/tools/webserver/HttpTestClient.h"

#include <cctype>
#include <memory>

#include <strings.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <curl/curl.h>

namespace jx::test {
namespace {

size_t appendTo(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

std::optional<std::string> locationOf(const std::string& headers) {
    size_t start = 0;
    while (start < headers.size()) {
        const size_t end = headers.find("\r\n", start);
        const std::string line = headers.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (line.size() > 9 && strncasecmp(line.c_str(), "Location:", 9) == 0) {
            const size_t value = line.find_first_not_of(' ', 9);
            return value == std::string::npos ? std::string{} : line.substr(value);
        }
        if (end == std::string::npos) break;
        start = end + 2;
    }
    return std::nullopt;
}

} // namespace

HttpResult httpCall(const HttpCall& call) {
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    HttpResult result;
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    std::unique_ptr<curl_slist, SlistDeleter> headers;
    for (const auto& line : call.headers) headers.reset(curl_slist_append(headers.release(), line.c_str()));

    std::string responseHeaders;
    curl_easy_setopt(curl.get(), CURLOPT_URL, call.url.c_str());
    if (call.method == "GET") {
        curl_easy_setopt(curl.get(), CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, call.body.data());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.body.size()));
        if (call.method != "POST") curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, call.method.c_str());
    }
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, call.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl.get(), CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_301 | CURL_REDIR_POST_302));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, appendTo);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, appendTo);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &responseHeaders);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 60L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);

    const CURLcode code = curl_easy_perform(curl.get());
    if (code != CURLE_OK) {
        result.error = curl_easy_strerror(code);
        return result;
    }
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &result.status);
    char* contentType = nullptr;
    curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_TYPE, &contentType);
    if (contentType) result.contentType = contentType;
    // With redirects followed, the headers of every response arrive; the last Location is kept.
    const size_t lastResponse = responseHeaders.rfind("HTTP/");
    result.location = locationOf(lastResponse == std::string::npos ? responseHeaders : responseHeaders.substr(lastResponse));
    return result;
}

std::string rawExchange(uint16_t port, const std::string& request) {
    namespace net = boost::asio;
    net::io_context io;
    net::ip::tcp::socket socket(io);
    socket.connect({net::ip::make_address("127.0.0.1"), port});
    net::write(socket, net::buffer(request));
    std::string reply;
    boost::system::error_code ec;
    net::read(socket, net::dynamic_buffer(reply), ec);  // until the server closes
    return reply;
}

std::string urlEncode(const std::string& text) {
    static constexpr char digits[] = "0123456789ABCDEF";
    static const std::string kept = "@!$'()*-._";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) && c < 0x80) out += static_cast<char>(c);
        else if (kept.find(static_cast<char>(c)) != std::string::npos) out += static_cast<char>(c);
        else if (c == ' ') out += '+';
        else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0x0F];
        }
    }
    return out;
}

} // namespace jx::test
