#include "platform/log/Logger.h"

#include "platform/files/PrivateFiles.h"
#include "platform/log/LineFormat.h"
#include "platform/log/LogText.h"

#include <QFileInfo>
#include <cstdio>
#include <algorithm>
#include <spdlog/details/log_msg.h>
#include <spdlog/formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/daily_file_sink.h>

namespace jx::log {

namespace {

// The writer hands the files whole lines, many at a time (LineFormat): they
// go in as they are.
class WholeLines final : public spdlog::formatter {
public:
    void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override {
        // Grown once, not step by step, for a piece of many lines.
        dest.reserve(dest.size() + msg.payload.size());
        dest.append(msg.payload.data(), msg.payload.data() + msg.payload.size());
    }
    std::unique_ptr<spdlog::formatter> clone() const override { return std::make_unique<WholeLines>(); }
};

// Lines go to the files in pieces of about this size.
constexpr std::size_t kPieceBytes = std::size_t(1) << 14;

void writePiece(const std::string& piece, std::chrono::system_clock::time_point time,
                const std::vector<std::shared_ptr<spdlog::sinks::sink>>& sinks) {
    // The time of the piece's first line: a daily file turns over with it.
    const spdlog::details::log_msg msg(time, spdlog::source_loc{}, "jx", spdlog::level::info,
                                       spdlog::string_view_t(piece.data(), piece.size()));
    for (const auto& sink : sinks) {
        try {
            sink->log(msg);
        } catch (...) {
            // A failing file must not stop the other writers.
        }
    }
}
void flushAll(const std::vector<std::shared_ptr<spdlog::sinks::sink>>& sinks) {
    for (const auto& sink : sinks) {
        try {
            sink->flush();
        } catch (...) {
            // A failing file must not stop the other writers.
        }
    }
}
} // namespace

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

void Logger::post(Level level, const QString& whole) {
    const auto time = std::chrono::system_clock::now();
    enqueue(time, level, CapLogText(whole), {});
}

void Logger::post(Level level, QStringView prefix, const QString& text) {
    if (prefix.size() + text.size() > kMaxLogTextChars) {
        post(level, prefix.toString() + text);
        return;
    }
    enqueue(std::chrono::system_clock::now(), level, prefix, text);
}

void Logger::enqueue(std::chrono::system_clock::time_point time, Level level, QStringView text, QStringView more) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (sinks_.empty()) {
            // Nowhere to write yet: hold the line for the first writer.
            if (held_.size() < kMaxHeld) held_.add(time, level, text, more);
            return;
        }
        queue_.add(time, level, text, more);
        ++queuedCount_;
        // A busy writer comes back for the lines on its own; only an idle one,
        // or one falling far behind, needs the wake-up call.
        if (writerIdle_) {
            writerIdle_ = false;
            wake = true;
        } else if (queue_.size() == kWakeAt) {
            wake = true;
        }
    }
    if (wake) wake_.notify_one();
}

void Logger::addFileWriter(const FileWriter& writer) {
    const std::string name = writer.fileName.toStdString();
    // Log lines carry request texts: the folder and every file it opens (a
    // new one each day too) are the user's alone.
    files::EnsurePrivateFolder(QFileInfo(writer.fileName).absolutePath());
    spdlog::file_event_handlers events;
    events.after_open = [](const spdlog::filename_t&, std::FILE* file) { files::RestrictToOwner(fileno(file)); };
    // Only the background writer touches a sink once it is attached, so the
    // sinks need no lock of their own.
    std::shared_ptr<spdlog::sinks::sink> sink;
    if (writer.daily)
        sink = std::make_shared<spdlog::sinks::daily_file_sink_st>(
            name, 0, 0, !writer.append, static_cast<uint16_t>(writer.keepFiles), events);
    else
        sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(name, !writer.append, events);
    sink->set_formatter(std::make_unique<WholeLines>());

    // A file takes the lines posted from now on: those still on their way
    // belong to the files attached when they were posted.
    flush();
    {
        std::lock_guard lock(mutex_);
        sinks_.push_back(std::move(sink));
        if (sinks_.size() == 1) {
            // The queue stays empty while there is no writer.
            queue_.swap(held_);
            queuedCount_ += queue_.size();
            LineBuffer().swap(held_);
        }
        // An idle writer stays marked idle until it has lines to take: only
        // then may posters rely on it coming back by itself.
        if (!queue_.empty()) writerIdle_ = false;
    }
    wake_.notify_one();
}

void Logger::flush() {
    std::unique_lock lock(mutex_);
    const std::uint64_t target = queuedCount_;
    if (flushedCount_ >= target) return;
    flushTarget_ = std::max(flushTarget_, target);
    wake_.notify_one();
    flushed_.wait(lock, [&] { return flushedCount_ >= target; });
}

std::size_t Logger::writerCount() const {
    std::lock_guard lock(mutex_);
    return sinks_.size();
}

void Logger::write(const LineBuffer& batch, const std::vector<std::shared_ptr<spdlog::sinks::sink>>& sinks,
                   std::string& piece) {
    piece.clear();
    std::chrono::system_clock::time_point pieceTime;
    int pieceDay = 0;
    for (const auto& line : batch.lines()) {
        const int day = format_.dayOf(line.time);
        // A piece holds one day's lines: the next day's go to the next file.
        if (!piece.empty() && (day != pieceDay || piece.size() >= kPieceBytes)) {
            writePiece(piece, pieceTime, sinks);
            piece.clear();
        }
        if (piece.empty()) {
            pieceTime = line.time;
            pieceDay = day;
        }
        format_.append(piece, line.time, line.level, batch.textOf(line));
    }
    if (!piece.empty()) writePiece(piece, pieceTime, sinks);
    if (piece.capacity() > 4 * kPieceBytes) std::string().swap(piece);
}

// The writer sleeps until a line arrives, writes it at once, then takes what
// arrives in gather-time steps. It flushes the files when the posting pauses
// for a gather time, at least every flush interval, when flush() asks and
// before it stops, so a steady stream of lines costs no flush per line.
void Logger::run() {
    using Clock = std::chrono::steady_clock;
    LineBuffer batch;  // swapped with the queue: both keep their capacity
    std::string piece;
    std::uint64_t written = 0;
    auto lastFlush = Clock::now();

    std::unique_lock lock(mutex_);
    for (;;) {
        if (written == flushedCount_) {
            if (queue_.empty()) {
                if (stopping_) return;
                writerIdle_ = true;
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                writerIdle_ = false;
            }
        } else {
            const auto deadline = std::min(Clock::now() + kGatherTime, lastFlush + kFlushInterval);
            wake_.wait_until(lock, deadline, [this] {
                return stopping_ || flushTarget_ > flushedCount_ || queue_.size() >= kWakeAt;
            });
        }

        batch.swap(queue_);
        const std::uint64_t upTo = written + batch.size();
        const bool flushAsked = stopping_ || flushTarget_ > flushedCount_;
        const auto sinks = sinks_;
        lock.unlock();

        write(batch, sinks, piece);
        const bool paused = batch.empty();
        batch.clear();
        const auto now = Clock::now();
        const bool flushNow = flushAsked || paused || now - lastFlush >= kFlushInterval;
        if (flushNow) {
            flushAll(sinks);
            lastFlush = now;
        }

        lock.lock();
        written = upTo;
        if (flushNow) {
            flushedCount_ = upTo;
            flushed_.notify_all();
        }
    }
}

} // namespace jx::log
