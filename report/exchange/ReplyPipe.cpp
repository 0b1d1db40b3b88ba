#include "report/exchange/ReplyPipe.h"

namespace jx::exchange {

namespace {

// Reply bytes held for the waiting thread before the worker waits for it.
constexpr qsizetype kMaxPending = 8 * 1024 * 1024;

} // namespace

bool ReplyPipe::push(const char* data, std::size_t size) {
    bool wasEmpty = false;
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return pending_.size() < kMaxPending || abandoned(); });
        if (abandoned()) return false;
        wasEmpty = pending_.isEmpty();
        pending_.append(data, static_cast<qsizetype>(size));
    }
    // One wake-up per batch: the waiting side takes all that is there.
    if (wasEmpty) wake();
    return true;
}

void ReplyPipe::finish() {
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    wake();
}

QByteArray ReplyPipe::take(bool& finished) {
    QByteArray bytes;
    {
        std::lock_guard lock(mutex_);
        bytes.swap(pending_);
        finished = finished_;
    }
    changed_.notify_all();
    return bytes;
}

void ReplyPipe::waitForBytes() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !pending_.isEmpty() || finished_; });
}

void ReplyPipe::abandon() {
    {
        std::lock_guard lock(mutex_);
        abandoned_ = true;
        pending_.clear();
    }
    changed_.notify_all();
}

void ReplyPipe::wake() {
    changed_.notify_all();
    if (wakeUp_) wakeUp_();
}

} // namespace jx::exchange
