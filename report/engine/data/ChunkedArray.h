#pragma once
// An array that grows by adding chunks, each twice the size of the one
// before, so elements never move: growing copies nothing, and memory is
// touched only as elements are written.
#include <QtGlobal>

#include <bit>
#include <memory>
#include <type_traits>
#include <vector>

namespace jx::data {

template <typename T>
class ChunkedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    qsizetype size() const { return size_; }

    T& operator[](qsizetype i) { return at(i); }
    const T& operator[](qsizetype i) const { return const_cast<ChunkedArray*>(this)->at(i); }
    T& back() { return at(size_ - 1); }

    void push_back(const T& value) {
        if (size_ == capacity_) {
            const qsizetype chunk = kFirstChunk << chunks_.size();
            // Left unwritten until used: elements are plain values set on push.
            chunks_.push_back(std::make_unique_for_overwrite<T[]>(std::size_t(chunk)));
            capacity_ += chunk;
        }
        at(size_++) = value;
    }

    void pop_back() { --size_; }

    void clear() {
        chunks_.clear();
        size_ = capacity_ = 0;
    }

private:
    static constexpr qsizetype kFirstChunk = 64;

    // Chunk c holds kFirstChunk << c elements and starts at kFirstChunk * (2^c - 1).
    T& at(qsizetype i) {
        const auto block = quint64(i / kFirstChunk + 1);
        const int c = std::bit_width(block) - 1;
        return chunks_[std::size_t(c)][std::size_t(i - kFirstChunk * ((qsizetype(1) << c) - 1))];
    }

    std::vector<std::unique_ptr<T[]>> chunks_;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
};

} // namespace jx::data
