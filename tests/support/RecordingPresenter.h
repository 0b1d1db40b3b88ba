#pragma once
// Captures every message box and answers it as a user would.
#include "platform/desktop/MessageBox.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace jx::test {

class RecordingPresenter : public desktop::MessageBoxPresenter {
public:
    desktop::Answer show(const desktop::MessageBoxRequest& request) override {
        std::lock_guard lock(mutex_);
        shown_.push_back(request);
        if (answers_.empty()) {
            return request.buttons == desktop::Buttons::YesNo || request.buttons == desktop::Buttons::YesNoCancel
                       ? desktop::Answer::Yes
                       : desktop::Answer::Ok;
        }
        auto answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    // Answers given to the next boxes, in order.
    void answerWith(desktop::Answer answer) {
        std::lock_guard lock(mutex_);
        answers_.push_back(answer);
    }

    std::vector<desktop::MessageBoxRequest> shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<desktop::MessageBoxRequest> shown_;
    std::deque<desktop::Answer> answers_;
};

// Installs a fresh recorder for the life of a test.
struct RecordedBoxes {
    std::shared_ptr<RecordingPresenter> recorder = std::make_shared<RecordingPresenter>();
    desktop::PresenterGuard guard{recorder};
    std::vector<desktop::MessageBoxRequest> shown() const { return recorder->shown(); }
};

} // namespace jx::test
