#pragma once
// Reads one HTTP request into a ReceivedRequest. Beast's own message type
// groups header fields of the same name together; this reader keeps every
// field where it stood, with its name as spelt on the wire.
#include <cstdint>

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/basic_parser.hpp>

#include "tools/webserver/ReferenceWebServer.h"

namespace jx::tools {

class RequestReader : public boost::beast::http::basic_parser<true> {
public:
    ReceivedRequest request;
    int version = 11;
    bool expectsContinue = false;

private:
    using string_view = boost::beast::string_view;
    using error_code = boost::beast::error_code;
    using field = boost::beast::http::field;

    static void append(std::string& to, string_view text) { to.append(text.data(), text.size()); }

    void on_request_impl(boost::beast::http::verb, string_view method, string_view target, int httpVersion,
                         error_code&) override {
        request.method.assign(method.data(), method.size());
        request.target.assign(target.data(), target.size());
        version = httpVersion;
    }
    void on_response_impl(int, string_view, int, error_code&) override {}
    void on_field_impl(field name, string_view nameString, string_view value, error_code&) override {
        request.headers.emplace_back(std::string(nameString.data(), nameString.size()), std::string(value.data(), value.size()));
        if (name == field::expect && boost::beast::iequals(value, "100-continue")) expectsContinue = true;
    }
    void on_header_impl(error_code&) override {}
    void on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code&) override {
        if (length && *length <= kLargestReserve) request.body.reserve(static_cast<std::size_t>(*length));
    }
    std::size_t on_body_impl(string_view body, error_code&) override {
        append(request.body, body);
        return body.size();
    }
    void on_chunk_header_impl(std::uint64_t, string_view, error_code&) override {}
    std::size_t on_chunk_body_impl(std::uint64_t, string_view body, error_code&) override {
        append(request.body, body);
        return body.size();
    }
    void on_finish_impl(error_code&) override {}

    static constexpr std::uint64_t kLargestReserve = 256ull * 1024 * 1024;  // the listener's body limit
};

} // namespace jx::tools
