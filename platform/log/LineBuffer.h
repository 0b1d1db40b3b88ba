#pragma once
// Log lines waiting for the writer, their texts copied into one character
// store. A posting thread then never hands a heap block to the writer thread
// (a block freed by another thread is costly for both), and a buffer swapped
// back and forth keeps its capacity: no allocation per line once warm.
#include "platform/log/Level.h"

#include <QStringView>
#include <chrono>
#include <cstddef>
#include <vector>

namespace jx::log {

class LineBuffer {
public:
    struct Line {
        std::chrono::system_clock::time_point time;
        Level level;
        std::size_t start;  // in the character store
        std::size_t length;
    };

    // The line's text is `text` followed by `more`.
    void add(std::chrono::system_clock::time_point time, Level level, QStringView text, QStringView more = {}) {
        lines_.push_back(Line{time, level, chars_.size(), static_cast<std::size_t>(text.size() + more.size())});
        chars_.insert(chars_.end(), text.utf16(), text.utf16() + text.size());
        chars_.insert(chars_.end(), more.utf16(), more.utf16() + more.size());
    }
    QStringView textOf(const Line& line) const { return QStringView(chars_.data() + line.start, line.length); }

    const std::vector<Line>& lines() const { return lines_; }
    std::size_t size() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }

    // Keeps the capacity unless one burst made it large.
    void clear() {
        lines_.clear();
        chars_.clear();
        if (chars_.capacity() > kKeptChars) std::vector<char16_t>().swap(chars_);
        if (lines_.capacity() > kKeptLines) std::vector<Line>().swap(lines_);
    }
    void swap(LineBuffer& other) noexcept {
        lines_.swap(other.lines_);
        chars_.swap(other.chars_);
    }

private:
    static constexpr std::size_t kKeptChars = std::size_t(1) << 20;
    static constexpr std::size_t kKeptLines = std::size_t(1) << 16;

    std::vector<Line> lines_;
    std::vector<char16_t> chars_;
};

} // namespace jx::log
