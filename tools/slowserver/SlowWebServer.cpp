#include "tools/slowserver/SlowWebServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <strings.h>

namespace jx::tools {

namespace {

constexpr std::size_t kFloodPiece = 64 * 1024;

// Reads one request (headers and a Content-Length body); false when the
// client went or sent nonsense.
bool readRequest(int socket, const std::atomic<bool>& stopping) {
    std::string data;
    std::size_t headerEnd = std::string::npos;
    std::size_t bodyLength = 0;
    char buffer[16 * 1024];
    for (;;) {
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength) return true;
        pollfd p{socket, POLLIN, 0};
        const int ready = ::poll(&p, 1, 100);
        if (stopping) return false;
        if (ready <= 0) continue;
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(got));
        if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
            const std::string headers = data.substr(0, headerEnd);
            for (std::size_t at = 0; (at = headers.find("\r\n", at)) != std::string::npos;) {
                at += 2;
                static const char kName[] = "content-length:";
                if (strncasecmp(headers.c_str() + at, kName, sizeof kName - 1) == 0)
                    bodyLength = std::strtoull(headers.c_str() + at + sizeof kName - 1, nullptr, 10);
            }
        }
    }
}

std::string headersFor(std::uint64_t length) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/xml; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
           std::to_string(length) + "\r\n\r\n";
}

} // namespace

SlowWebServer::SlowWebServer(SlowReply reply) : reply_(std::move(reply)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener_, 64) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(listener_);
        throw std::runtime_error("bind");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

SlowWebServer::~SlowWebServer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (const int socket : sockets_) ::shutdown(socket, SHUT_RDWR);
    }
    changed_.notify_all();
    acceptor_.join();
    for (std::thread& connection : connections_) connection.join();
    for (const int socket : sockets_) ::close(socket);
    ::close(listener_);
}

std::string SlowWebServer::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void SlowWebServer::setReply(SlowReply reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::move(reply);
}

SlowReply SlowWebServer::currentReply() {
    std::lock_guard lock(mutex_);
    return reply_;
}

bool SlowWebServer::waitForRequests(int count, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return requests_ >= count; });
}

bool SlowWebServer::pause(int ms) {
    std::unique_lock lock(mutex_);
    return !changed_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping_.load(); });
}

bool SlowWebServer::sendAll(int socket, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0 || stopping_) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

void SlowWebServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        std::lock_guard lock(mutex_);
        if (stopping_) {
            ::close(socket);
            break;
        }
        sockets_.push_back(socket);
        connections_.emplace_back([this, socket] { serve(socket); });
    }
}

void SlowWebServer::serve(int socket) {
    if (!readRequest(socket, stopping_)) return;
    ++requests_;
    changed_.notify_all();

    const SlowReply reply = currentReply();
    const std::string& body = reply.body;
    switch (reply.kind) {
    case SlowReply::Kind::Delayed: {
        if (!pause(reply.delayMs)) break;
        const std::string whole = headersFor(body.size()) + body;
        if (sendAll(socket, whole.data(), whole.size())) bodyBytesSent_ += body.size();
        break;
    }
    case SlowReply::Kind::Stall: {
        const std::string headers = headersFor(body.size());
        if (sendAll(socket, headers.data(), headers.size())) pause(24 * 3600 * 1000);
        break;
    }
    case SlowReply::Kind::Trickle: {
        const std::string headers = headersFor(body.size());
        if (!sendAll(socket, headers.data(), headers.size())) break;
        for (const char c : body) {
            if (!pause(reply.intervalMs) || !sendAll(socket, &c, 1)) break;
            ++bodyBytesSent_;
        }
        break;
    }
    case SlowReply::Kind::Flood: {
        const std::string headers = headersFor(reply.floodBytes);
        if (!sendAll(socket, headers.data(), headers.size())) break;
        const std::string piece(kFloodPiece, 'x');
        for (std::uint64_t left = reply.floodBytes; left > 0;) {
            const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(left, piece.size()));
            if (!sendAll(socket, piece.data(), size)) break;
            bodyBytesSent_ += size;
            left -= size;
        }
        break;
    }
    }
    ++repliesEnded_;
    changed_.notify_all();
    ::shutdown(socket, SHUT_WR);
}

} // namespace jx::tools
