#pragma once
// A web server on 127.0.0.1 that misbehaves on purpose: it answers every POST
// after a delay, sends its headers and then stalls, trickles its body a byte
// at a time, or floods a body of any size. One request per connection, each
// served on a thread of its own; stopping releases every stalled reply.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace jx::tools {

struct SlowReply {
    enum class Kind {
        Delayed,  // after delayMs the whole reply: 200 with `body`
        Stall,    // the headers of a 200 with `body`'s length, then nothing
        Trickle,  // the headers, then `body` one byte every intervalMs
        Flood,    // the headers of a 200 with floodBytes bytes, then those bytes as fast as they go
    };
    Kind kind = Kind::Delayed;
    std::string body;
    int delayMs = 0;
    int intervalMs = 0;
    std::uint64_t floodBytes = 0;
};

class SlowWebServer {
public:
    explicit SlowWebServer(SlowReply reply);
    ~SlowWebServer();
    SlowWebServer(const SlowWebServer&) = delete;
    SlowWebServer& operator=(const SlowWebServer&) = delete;

    uint16_t port() const { return port_; }
    std::string url() const;  // "http://127.0.0.1:<port>"

    // How the next requests are answered.
    void setReply(SlowReply reply);

    // Requests read whole so far, and the replies that ended (sent whole, or
    // cut off by the client).
    int requests() const { return requests_; }
    int repliesEnded() const { return repliesEnded_; }
    // Body bytes sent so far, over all replies.
    std::uint64_t bodyBytesSent() const { return bodyBytesSent_; }
    // Blocks until `count` requests have arrived; false after timeoutMs.
    bool waitForRequests(int count, int timeoutMs) const;

private:
    void acceptLoop();
    void serve(int socket);
    SlowReply currentReply();
    // Sleeps up to `ms`; false when the server is stopping.
    bool pause(int ms);
    bool sendAll(int socket, const char* data, std::size_t size);

    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    SlowReply reply_;
    std::vector<int> sockets_;
    std::vector<std::thread> connections_;
    std::atomic<int> requests_{0};
    std::atomic<int> repliesEnded_{0};
    std::atomic<std::uint64_t> bodyBytesSent_{0};
    std::thread acceptor_;
};

} // namespace jx::tools
