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
    // Dropped by Qt when the receiver is gone first.
    QMetaObject::invokeMethod(receiver_.get(), [this] { deliverUpTo(kBatch); }, Qt::QueuedConnection);
}

void PageHandOff::deliverUpTo(int count) {
    for (int fired = 0;; ++fired) {
        QString text;
        {
            std::lock_guard lock(mutex_);
            if (waiting_.empty()) {
                scheduled_ = false;
                return;
            }
            if (count >= 0 && fired == count) {
                // scheduled_ stays set: the next batch is on its way.
                QMetaObject::invokeMethod(receiver_.get(), [this] { deliverUpTo(kBatch); }, Qt::QueuedConnection);
                return;
            }
            text = std::move(waiting_.front());
            waiting_.pop_front();
        }
        fire_(text);
    }
}

} // namespace jx::jxinterface
