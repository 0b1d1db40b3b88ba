#include "platform/scan/BackendThreads.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace jx::scan {
namespace {

// The first line of a file under /proc, without its line end; empty when unreadable.
std::string firstLine(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "re"), &std::fclose);
    if (!file) return {};
    char line[256] = {};
    if (!std::fgets(line, sizeof line, file.get())) return {};
    line[std::strcspn(line, "\n")] = '\0';
    return line;
}

std::string taskPath(pid_t thread, const char* entry) {
    return "/proc/self/task/" + std::to_string(thread) + "/" + entry;
}

// System calls in which a thread holds no lock of the C library and which
// are cancellation points.
bool harmlessToCancelIn(long call) {
    switch (call) {
    case SYS_read:
    case SYS_write:
    case SYS_nanosleep:
    case SYS_clock_nanosleep:
    case SYS_ppoll:
    case SYS_pselect6:
    case SYS_epoll_pwait:
#ifdef SYS_poll
    case SYS_poll:
#endif
#ifdef SYS_select
    case SYS_select:
#endif
#ifdef SYS_epoll_wait
    case SYS_epoll_wait:
#endif
        return true;
    default:
        return false;
    }
}

} // namespace

BackendThreads::BackendThreads() {
    prctl(PR_GET_NAME, oldName_, 0, 0, 0);
    prctl(PR_SET_NAME, kThreadName, 0, 0, 0);
}

BackendThreads::~BackendThreads() { prctl(PR_SET_NAME, oldName_, 0, 0, 0); }

std::vector<pid_t> BackendThreads::threads() const {
    std::vector<pid_t> found;
    const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
    std::unique_ptr<DIR, int (*)(DIR*)> tasks(opendir("/proc/self/task"), &closedir);
    if (!tasks) return found;
    while (const dirent* entry = readdir(tasks.get())) {
        char* end = nullptr;
        const long tid = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || tid == self) continue;
        if (firstLine(taskPath(pid_t(tid), "comm")) == kThreadName) found.push_back(pid_t(tid));
    }
    return found;
}

bool BackendThreads::waitsInSystemCall(pid_t thread) {
    const std::string call = firstLine(taskPath(thread, "syscall"));
    if (call.empty()) {
        // No system call view in this kernel: a sleeping thread will do. A
        // thread that has ended has no state either.
        const std::string stat = firstLine(taskPath(thread, "stat"));
        if (stat.empty()) return true;
        const auto close = stat.rfind(')');
        return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
    }
    char* end = nullptr;
    const long number = std::strtol(call.c_str(), &end, 10);
    return end != call.c_str() && harmlessToCancelIn(number);  // "running" and "-1 …" are not
}

bool BackendThreads::waitUntilQuiet(int limitMs) const {
    for (QDeadlineTimer deadline(limitMs);;) {
        bool quiet = true;
        for (const pid_t thread : threads())
            if (!waitsInSystemCall(thread)) quiet = false;
        if (quiet) return true;
        if (deadline.hasExpired()) return false;
        QThread::usleep(500);
    }
}

} // namespace jx::scan
