#pragma once
// Texts for the page, handed from any thread to the thread that made the
// hand-off and fired there in the order they came, each once. A delivery is
// scheduled on that thread's event loop when the first text of a batch
// arrives; a thread that is there already may deliver at once.
//
// Texts go to the page in runs when it takes them (one call for many
// texts), else one by one.
#include "platform/com/TextEvents.h"

#include <QObject>
#include <QStringView>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace jx::jxinterface {

class PageHandOff {
public:
    // fireRun hands a run to the page and answers true, or answers false at
    // once when the page takes no runs now; fireOne fires one text.
    PageHandOff(std::function<bool(const com::TextRun&)> fireRun, std::function<void(QStringView)> fireOne);
    ~PageHandOff();

    // Any thread. The text is copied.
    void post(QStringView text);
    // The owning thread: fires every waiting text, also those that arrive
    // meanwhile. A handler that delivers again (a nested call) goes on with
    // the texts not handed to the page yet.
    void deliver() { deliverUpTo(-1); }

    // At most this many texts go in one run: the page's call stays bounded.
    static constexpr std::size_t kMaxRun = 1024;

private:
    // Texts one after another in one character store, as runs take them:
    // at most kMaxRun. A flood fills block after block, so nothing posted is
    // ever moved again; emptied blocks are used again.
    struct Block {
        std::vector<char16_t> chars;
        std::vector<com::UINT> bounds;  // text i is chars[bounds[i], bounds[i + 1])
        std::size_t size() const { return bounds.size() - 1; }
    };
    using Blocks = std::vector<std::unique_ptr<Block>>;

    // A scheduled delivery fires this many texts at a time, so a flooding
    // server leaves the thread's other events their turn.
    static constexpr int kBatch = 1024;
    void deliverUpTo(int count);
    void schedule();
    // Moves what is waiting to taken_; false when nothing was (the
    // scheduled delivery is then over).
    bool take();
    // Under the lock: an empty block, a spare one when there is.
    std::unique_ptr<Block> newBlock();

    std::function<bool(const com::TextRun&)> fireRun_;
    std::function<void(QStringView)> fireOne_;
    std::unique_ptr<QObject> receiver_;  // on the owning thread: delivery events go to it
    std::mutex mutex_;
    Blocks waiting_;  // posted, not taken yet
    Blocks spare_;    // emptied, for posts to fill again
    bool scheduled_ = false;
    // The owning thread's alone: taken, handed to the page up to
    // takenBlock_/takenAt_.
    Blocks taken_;
    std::size_t takenBlock_ = 0;
    std::size_t takenAt_ = 0;
};

} // namespace jx::jxinterface
