#pragma once
// HTTP/1.1 listener on 127.0.0.1: keep-alive connections served by a small
// thread pool; each request is handed over with its headers in the order and
// spelling received.
#include <cstdint>
#include <functional>
#include <memory>

#include "tools/webserver/HttpReply.h"
#include "tools/webserver/ReferenceWebServer.h"

namespace jx::tools {

class HttpListener {
public:
    // Called on a pool thread for every complete request; may block.
    using Handler = std::function<HttpReply(ReceivedRequest)>;

    // Binds 127.0.0.1:port (0 picks a free port) and starts serving; throws jx::Exception.
    HttpListener(uint16_t port, Handler handler, unsigned threads);
    ~HttpListener();  // closes the listening socket and every connection
    HttpListener(const HttpListener&) = delete;
    HttpListener& operator=(const HttpListener&) = delete;

    uint16_t port() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace jx::tools
