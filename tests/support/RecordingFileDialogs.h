#pragma once
// Captures every file dialog and answers it as a user would: with the next
// queued file name, or cancelled when nothing is queued.
#include "platform/desktop/FileDialog.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace jx::test {

class RecordingFileDialogs : public desktop::FileDialogPresenter {
public:
    desktop::FileDialogResult show(const desktop::FileDialogRequest& request, QWidget*) override {
        std::lock_guard lock(mutex_);
        shown_.push_back(request);
        if (answers_.empty()) return {};
        auto answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    // The next dialog picks `fileName` with that filter.
    void pick(const QString& fileName, int filterIndex = 1) {
        std::lock_guard lock(mutex_);
        answers_.push_back({true, fileName, filterIndex});
    }
    // The next dialog is cancelled.
    void cancel() {
        std::lock_guard lock(mutex_);
        answers_.push_back({});
    }

    std::vector<desktop::FileDialogRequest> shown() const {
        std::lock_guard lock(mutex_);
        return shown_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<desktop::FileDialogRequest> shown_;
    std::deque<desktop::FileDialogResult> answers_;
};

// Installs a fresh recorder for the life of a test.
struct RecordedFileDialogs {
    std::shared_ptr<RecordingFileDialogs> recorder = std::make_shared<RecordingFileDialogs>();
    desktop::FileDialogGuard guard{recorder};
    std::vector<desktop::FileDialogRequest> shown() const { return recorder->shown(); }
    void pick(const QString& fileName, int filterIndex = 1) { recorder->pick(fileName, filterIndex); }
    void cancel() { recorder->cancel(); }
};

} // namespace jx::test
