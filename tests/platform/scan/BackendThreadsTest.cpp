// Threads a backend starts from the session's thread are found by name, and
// count as quiet only while they wait in a system call or have ended.
#include "platform/scan/BackendThreads.h"

#include <QDeadlineTimer>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace jx::scan {
namespace {

std::string currentName() {
    char name[16] = {};
    prctl(PR_GET_NAME, name, 0, 0, 0);
    return name;
}

// A pipe whose write end blocks once the pipe is full; reading never blocks.
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() {
        EXPECT_EQ(pipe2(fds, O_CLOEXEC), 0);
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
    }
    ~Pipe() {
        for (int fd : fds)
            if (fd >= 0) close(fd);
    }
};

// What a backend's reader thread does: works for a while, then writes more
// than the pipe holds, then ends.
struct ReaderThread {
    std::atomic_bool spin{true};
    std::thread thread;

    void start(int writeFd) {
        thread = std::thread([this, writeFd] {
            while (spin) {
            }
            std::vector<char> picture(1 << 20, '\0');
            size_t written = 0;
            while (written < picture.size()) {
                const ssize_t n = write(writeFd, picture.data() + written, picture.size() - written);
                if (n <= 0) break;
                written += size_t(n);
            }
        });
    }
};

bool waitFor(const std::function<bool()>& done) {
    for (QDeadlineTimer deadline(30000); !done();) {
        if (deadline.hasExpired()) return false;
        usleep(1000);
    }
    return true;
}

TEST(BackendThreads, TheSessionsThreadIsNamedForTheSessionOnly) {
    const std::string before = currentName();
    {
        BackendThreads threads;
        EXPECT_EQ(currentName(), BackendThreads::kThreadName);
        EXPECT_TRUE(threads.threads().empty());  // itself not counted
        EXPECT_TRUE(threads.waitUntilQuiet(0));
    }
    EXPECT_EQ(currentName(), before);
}

TEST(BackendThreads, AThreadIsQuietWhileBlockedInWriteAndWhenEnded) {
    Pipe pipe;
    ReaderThread reader;
    std::thread other;  // started before the session: not the backend's
    std::atomic_bool otherSpins{true};
    other = std::thread([&] {
        while (otherSpins) {
        }
    });
    {
        BackendThreads threads;
        reader.start(pipe.fds[1]);
        ASSERT_EQ(threads.threads().size(), 1u);
        // Running: not quiet, and waiting gives up at its limit.
        EXPECT_FALSE(BackendThreads::waitsInSystemCall(threads.threads().front()));
        EXPECT_FALSE(threads.waitUntilQuiet(50));
        // Blocked writing into a full pipe: quiet.
        reader.spin = false;
        EXPECT_TRUE(threads.waitUntilQuiet(30000));
        ASSERT_EQ(threads.threads().size(), 1u);
        EXPECT_TRUE(BackendThreads::waitsInSystemCall(threads.threads().front()));
        // Drained, it ends, and nothing is left to wait for.
        std::vector<char> sink(1 << 16);
        ASSERT_TRUE(waitFor([&] {
            while (read(pipe.fds[0], sink.data(), sink.size()) > 0) {
            }
            return threads.threads().empty();
        }));
        reader.thread.join();
        EXPECT_TRUE(threads.waitUntilQuiet(0));
    }
    otherSpins = false;
    other.join();
}

} // namespace
} // namespace jx::scan
