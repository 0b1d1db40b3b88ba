#pragma once
// Hands the reply bytes of a transfer running on a worker thread to the
// thread waiting for it, which writes them into the caller's sink: the sink
// is only ever touched by its own thread.
#include <QByteArray>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace jx::exchange {

class ReplyPipe {
public:
    // Called on the worker thread when bytes arrive in an empty pipe and when
    // the transfer ends; set before the worker starts.
    void setWakeUp(std::function<void()> wakeUp) { wakeUp_ = std::move(wakeUp); }

    // Worker side. False once the waiting side has given up: the transfer
    // stops. Holds the worker while the waiting side is far behind.
    bool push(const char* data, std::size_t size);
    void finish();
    bool abandoned() const { return abandoned_.load(std::memory_order_relaxed); }

    // Waiting side. Everything that arrived so far; `finished` tells whether
    // the transfer has ended (then nothing more will come).
    QByteArray take(bool& finished);
    // Blocks until there is something to take or the transfer has ended.
    void waitForBytes();
    // The transfer is no longer wanted; bytes still coming are dropped.
    void abandon();

private:
    void wake();

    std::function<void()> wakeUp_;
    std::mutex mutex_;
    std::condition_variable changed_;
    QByteArray pending_;
    bool finished_ = false;
    std::atomic<bool> abandoned_{false};
};

} // namespace jx::exchange
