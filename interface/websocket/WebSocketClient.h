#pragma once
// The WebSocket client component: a plain ws:// connection to a host and
// port (request path "/", no origin, a ping every 1000 seconds, no
// reconnection) run by a QWebSocket on a thread of its own. Its handlers are
// called on that thread, except the failure of a connection, which open()
// reports on the calling thread before it returns.
#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>
#include <memory>

class QThread;
class QWebSocket;
class QObject;

namespace jx::jxinterface {

class WebSocketClient {
public:
    struct Handlers {
        std::function<void()> connected;
        std::function<void(const QString& text)> message;
        std::function<void()> disconnected;
        std::function<void(const QString& error)> error;        // while connected
        std::function<void(const QString& message)> exception;  // a failed connection
    };

    static constexpr std::chrono::milliseconds kPingInterval{1000 * 1000};
    // How long open() waits for the TCP connection and the opening handshake.
    static constexpr std::chrono::milliseconds kConnectTimeout{15000};

    explicit WebSocketClient(Handlers handlers);
    // Closes an open connection (handlers see its disconnection) and stops the thread.
    ~WebSocketClient();
    WebSocketClient(const WebSocketClient&) = delete;
    WebSocketClient& operator=(const WebSocketClient&) = delete;

    // Connects unless connected already; blocks until the connection is open
    // or has failed (then `exception` runs here). True when open afterwards.
    bool open(const QString& host, int port, std::chrono::milliseconds timeout = kConnectTimeout);
    // Drops the connection; true when there was one (`disconnected` has run
    // when this returns).
    bool close();
    // A TCP connection is open.
    bool active() const;
    // Sends one unfragmented text frame; the UTF-8 bytes handed over.
    qint64 send(const QString& text);

private:
    struct Worker;
    std::unique_ptr<QThread> thread_;
    std::unique_ptr<Worker> worker_;  // lives on thread_
};

} // namespace jx::jxinterface
