#pragma once
// The process logger: levelled lines handed to a background writer that
// appends them to every attached log file.
#include "platform/log/Level.h"
#include "platform/log/LineBuffer.h"
#include "platform/log/LineFormat.h"

#include <QString>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace spdlog::sinks { class sink; }

namespace jx::log {

struct FileWriter {
    QString fileName;      // created with its folder when missing; both for the user alone
    bool append = true;    // false empties the file when the writer attaches
    bool daily = true;     // a new file each day: name_YYYY-MM-DD.ext
    int keepFiles = 30;    // daily files kept besides the current one (0 keeps all)
};

class Logger {
public:
    static Logger& instance();

    // Thread-safe; returns at once, the background writer does the I/O.
    // A long text is cut to what a line holds (CapLogText).
    void post(Level level, const QString& text);
    // The line `prefix` + `text`, put together only in the queue: a busy
    // poster makes no text of its own per line.
    void post(Level level, QStringView prefix, const QString& text);
    // Lines posted while no writer was attached go to the first writer; a
    // later writer gets the lines posted after it was attached.
    void addFileWriter(const FileWriter& writer);
    // Waits until every line posted so far has been written and flushed to
    // the files. Without it lines still reach them within a fraction of a
    // second; the writer does not flush per line.
    void flush();
    std::size_t writerCount() const;

    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

private:
    Logger();
    static constexpr std::size_t kMaxHeld = 100000;
    // A busy writer gathers lines this long between batches instead of being
    // woken for each one...
    static constexpr std::chrono::milliseconds kGatherTime{10};
    // ...unless this many are waiting.
    static constexpr std::size_t kWakeAt = 4096;
    // Written lines reach the files at least this often under load, and as
    // soon as the posting pauses for one gather time.
    static constexpr std::chrono::milliseconds kFlushInterval{100};

    void enqueue(std::chrono::system_clock::time_point time, Level level, QStringView text, QStringView more);
    void run();
    // The batch's lines to every file, formatted into `piece` (reused).
    void write(const LineBuffer& batch, const std::vector<std::shared_ptr<spdlog::sinks::sink>>& sinks,
               std::string& piece);

    mutable std::mutex mutex_;
    std::condition_variable wake_;     // the writer waits here
    std::condition_variable flushed_;  // flush() waits here
    LineBuffer held_;                  // posted before the first writer attached
    LineBuffer queue_;                 // waiting for the background writer
    std::uint64_t queuedCount_ = 0;    // lines ever put on the queue
    std::uint64_t flushedCount_ = 0;   // of those, written and flushed to the files
    std::uint64_t flushTarget_ = 0;    // flush() waits for the lines up to here
    bool writerIdle_ = false;          // nothing unflushed: the next line must wake the writer
    bool stopping_ = false;
    std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks_;
    LineFormat format_;  // the writer thread's alone
    std::thread worker_;
};

inline void PostLog(Level level, const QString& text) { Logger::instance().post(level, text); }

} // namespace jx::log
