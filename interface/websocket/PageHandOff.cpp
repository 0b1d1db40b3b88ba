#include "interface/websocket/PageHandOff.h"

namespace jx::jxinterface {

PageHandOff::PageHandOff(std::function<void(const QString&)> fire)
    : fire_(std::move(fire)), receiver_(std::make_unique<QObject>()) {}

void PageHandOff::post(QString text) {
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(text));
        if (scheduled_) return;
        scheduled_ = true;
    }
    schedule();
}

void PageHandOff::schedule() {
    // Dropped by Qt when the receiver is gone first.
    QMetaObject::invokeMethod(receiver_.get(), [this] { deliverUpTo(kBatch); }, Qt::QueuedConnection);
}

bool PageHandOff::take() {
    taken_.clear();
    takenAt_ = 0;
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) {
        scheduled_ = false;
        return false;
    }
    taken_.swap(waiting_);
    return true;
}

void PageHandOff::deliverUpTo(int count) {
    for (int fired = 0;; ++fired) {
        if (takenAt_ == taken_.size() && !take()) return;
        if (count >= 0 && fired == count) {
            // Still scheduled: the next batch is on its way.
            schedule();
            return;
        }
        // Taken out first: a nested delivery goes on with the next one.
        const QString text = std::move(taken_[takenAt_++]);
        fire_(text);
    }
}

} // namespace jx::jxinterface
