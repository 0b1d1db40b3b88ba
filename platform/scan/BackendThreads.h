#pragma once
// The threads a SANE backend starts from the session's thread. Backends built
// on sanei_thread stop their reader thread with an asynchronous
// pthread_cancel when a frame ends or is cancelled; if that thread is inside
// malloc or free at that moment it dies holding the allocator's lock and the
// backend's pthread_join never returns. The session therefore lets a backend
// stop its threads only while they wait in a blocking system call or are
// gone.
//
// The session's thread carries a name of its own while the session lasts;
// threads it starts inherit that name, which is how they are found.
#include <sys/types.h>
#include <vector>

namespace jx::scan {

class BackendThreads {
public:
    BackendThreads();   // names the calling thread
    ~BackendThreads();  // gives it its name back
    BackendThreads(const BackendThreads&) = delete;
    BackendThreads& operator=(const BackendThreads&) = delete;

    // The running threads started from this one (not this one itself).
    std::vector<pid_t> threads() const;
    // True when the thread waits in a system call that can be cancelled at
    // no harm (reading, writing, sleeping, polling).
    static bool waitsInSystemCall(pid_t thread);

    // Waits until every thread started from this one waits in such a system
    // call or has ended; false when limitMs passed first.
    bool waitUntilQuiet(int limitMs = 10000) const;

    static constexpr const char* kThreadName = "jx-sane";

private:
    char oldName_[16] = {};
};

} // namespace jx::scan
