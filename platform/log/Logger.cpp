#include "platform/log/Logger.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/daily_file_sink.h>

namespace jx::log {

namespace {
const char* const kLevelNames[] = {"Emergency", "Alert", "Fatal",   "Error",
                                   "Warning",   "Hint",  "Message", "Debug"};
}

QString levelName(Level level) { return QString::fromLatin1(kLevelNames[static_cast<int>(level)]); }

Logger& Logger::instance() {
    static Logger logger;
    return logger;
}

Logger::Logger() : worker_([this] { run(); }) {}

Logger::~Logger() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void Logger::post(Level level, const QString& text) {
    Line line{std::chrono::system_clock::now(), level, text};
    {
        std::lock_guard lock(mutex_);
        if (sinks_.empty()) {
            // Nowhere to write yet: hold the line for the first writer.
            if (held_.size() < kMaxHeld) held_.push_back(std::move(line));
            return;
        }
        queue_.push_back(std::move(line));
    }
    wake_.notify_one();
}

void Logger::addFileWriter(const FileWriter& writer) {
    const std::string name = writer.fileName.toStdString();
    std::shared_ptr<spdlog::sinks::sink> sink;
    if (writer.daily)
        sink = std::make_shared<spdlog::sinks::daily_file_sink_mt>(
            name, 0, 0, !writer.append, static_cast<uint16_t>(writer.keepFiles));
    else
        sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(name, !writer.append);
    sink->set_formatter(std::make_unique<spdlog::pattern_formatter>("%Y-%m-%d %H:%M:%S.%e [%v"));

    {
        std::lock_guard lock(mutex_);
        sinks_.push_back(std::move(sink));
        if (sinks_.size() == 1) {
            for (auto& line : held_) queue_.push_back(std::move(line));
            held_.clear();
            held_.shrink_to_fit();
        }
    }
    wake_.notify_one();
}

void Logger::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

std::size_t Logger::writerCount() const {
    std::lock_guard lock(mutex_);
    return sinks_.size();
}

void Logger::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty() && stopping_) return;

        std::deque<Line> batch;
        batch.swap(queue_);
        auto sinks = sinks_;
        writing_ = true;
        lock.unlock();
        for (const auto& line : batch) {
            // The level name travels in the payload so the files carry our own names.
            std::string payload = kLevelNames[static_cast<int>(line.level)];
            payload += "] ";
            payload += line.text.toStdString();
            spdlog::details::log_msg msg(line.time, spdlog::source_loc{}, "jx",
                                         spdlog::level::info, payload);
            for (const auto& sink : sinks) {
                try {
                    sink->log(msg);
                } catch (...) {
                    // A failing file must not stop the other writers.
                }
            }
        }
        for (const auto& sink : sinks) {
            try {
                sink->flush();
            } catch (...) {
            }
        }
        lock.lock();
        writing_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

} // namespace jx::log
