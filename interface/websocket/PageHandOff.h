#pragma once
// Texts for the page, handed from any thread to the thread that made the
// hand-off and fired there one by one in the order they came, each once.
// A delivery is scheduled on that thread's event loop when the first text
// of a batch arrives; a thread that is there already may deliver at once.
#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace jx::jxinterface {

class PageHandOff {
public:
    explicit PageHandOff(std::function<void(const QString&)> fire);

    // Any thread.
    void post(QString text);
    // The owning thread: fires every waiting text, also those that arrive
    // meanwhile. A handler that delivers again (a nested call) goes on with
    // the next text.
    void deliver() { deliverUpTo(-1); }

private:
    // A scheduled delivery fires a batch at a time, so a flooding server
    // leaves the thread's other events their turn.
    static constexpr int kBatch = 128;
    void deliverUpTo(int count);
    void schedule();
    // Moves what is waiting to taken_; false when nothing was (the
    // scheduled delivery is then over).
    bool take();

    std::function<void(const QString&)> fire_;
    std::unique_ptr<QObject> receiver_;  // on the owning thread: delivery events go to it
    std::mutex mutex_;
    // Posted texts wait here; the owning thread takes them all at once, so a
    // busy receiver and the thread firing rarely meet at the lock. The two
    // lists are swapped back and forth and keep their room.
    std::vector<QString> waiting_;
    bool scheduled_ = false;
    // The owning thread's alone: taken, fired up to takenAt_.
    std::vector<QString> taken_;
    std::size_t takenAt_ = 0;
};

} // namespace jx::jxinterface
