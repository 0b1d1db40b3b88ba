#pragma once
// The process logger: levelled lines handed to a background writer that
// appends them to every attached log file.
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace spdlog::sinks { class sink; }

namespace jx::log {

enum class Level { Emergency = 0, Alert, Fatal, Error, Warning, Hint, Message, Debug };

QString levelName(Level level);

struct FileWriter {
    QString fileName;      // created with its folder when missing
    bool append = true;    // false empties the file when the writer attaches
    bool daily = true;     // a new file each day: name_YYYY-MM-DD.ext
    int keepFiles = 30;    // daily files kept besides the current one (0 keeps all)
};

class Logger {
public:
    static Logger& instance();

    // Thread-safe; returns at once, the background writer does the I/O.
    void post(Level level, const QString& text);
    // Lines posted while no writer was attached go to the first writer.
    void addFileWriter(const FileWriter& writer);
    // Waits until every line posted so far has reached the files.
    void flush();
    std::size_t writerCount() const;

    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

private:
    Logger();
    struct Line {
        std::chrono::system_clock::time_point time;
        Level level;
        QString text;
    };
    static constexpr std::size_t kMaxHeld = 100000;

    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Line> held_;      // posted before the first writer attached
    std::deque<Line> queue_;      // waiting for the background writer
    bool writing_ = false;        // the writer holds lines taken off the queue
    bool stopping_ = false;
    std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks_;
    std::thread worker_;
};

inline void PostLog(Level level, const QString& text) { Logger::instance().post(level, text); }

} // namespace jx::log
