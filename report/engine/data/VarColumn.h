#pragma once
// Column storage. A column holds one entry per record up to the last record
// that has a value in it; records beyond read as unset, so appending a
// record costs a column nothing until a value arrives. Only the newest
// record can be written.
//
// Values of varying length go into blocks of code units that never move
// once written, with one slot per record pointing at its value: a million
// short values cost neither an allocation each nor copies as the column grows.
#include "report/engine/data/ChunkedArray.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

namespace jx::data {

template <typename Unit>
class VarColumn {
    static_assert(std::is_trivially_copyable_v<Unit>);

public:
    using View = std::basic_string_view<Unit>;

    qsizetype rows() const { return slots_.size(); }
    bool isNull(qsizetype row) const { return row >= rows() || slots_[row].length < 0; }
    View at(qsizetype row) const {
        if (row >= rows()) return View();
        const Slot& s = slots_[row];
        if (s.length <= 0) return View();
        return View(blockOf(row).units.get() + s.offset, std::size_t(s.length));
    }

    void set(qsizetype row, View value) {
        Unit* out = begin(row, qsizetype(value.size()));
        if (!value.empty()) std::memcpy(out, value.data(), value.size() * sizeof(Unit));
    }

    // Writing in place: room for up to `units`, then the number written.
    // A value of 2^31 units or more is refused.
    Unit* begin(qsizetype row, qsizetype units) {
        if (units > kLongestValue) throw std::length_error("value too long for a column");
        reach(row);
        releaseLast();
        if (blocks_.empty() || blocks_.back().capacity - blocks_.back().used < units) addBlock(units, row);
        Block& b = blocks_.back();
        Unit* out = b.units.get() + b.used;
        slots_.back() = Slot{quint32(b.used), qint32(units)};
        b.used += units;
        return out;
    }
    void end(qsizetype written) {
        Slot& slot = slots_.back();
        blocks_.back().used -= slot.length - written;
        slot.length = qint32(written);
    }

    void setNull(qsizetype row) {
        if (row < rows()) releaseLast();
    }

    void truncate(qsizetype keep) {
        while (rows() > keep) {
            releaseLast();
            slots_.pop_back();
        }
    }

    void clear() {
        slots_.clear();
        blocks_.clear();
    }

private:
    static constexpr qsizetype kFirstBlock = 256;
    static constexpr qsizetype kLargestBlock = qsizetype(1) << 20;
    static constexpr qsizetype kLongestValue = std::numeric_limits<qint32>::max();

    // A value's place in the block of its record (8 bytes a record).
    struct Slot {
        quint32 offset;
        qint32 length;  // -1: no value
    };
    static constexpr Slot kNoValue{0, -1};
    // Records write in order, so each block holds the values of a run of
    // records starting at firstRow.
    struct Block {
        std::unique_ptr<Unit[]> units;
        qsizetype used;
        qsizetype capacity;
        qsizetype firstRow;
    };

    const Block& blockOf(qsizetype row) const {
        auto after = std::upper_bound(blocks_.begin(), blocks_.end(), row,
                                      [](qsizetype r, const Block& b) { return r < b.firstRow; });
        return *(after - 1);
    }

    void reach(qsizetype row) {
        while (rows() <= row) slots_.push_back(kNoValue);
    }

    // The last record's units go back to their block when nothing came after them.
    void releaseLast() {
        Slot& slot = slots_.back();
        if (slot.length > 0) {
            Block& b = blocks_.back();
            if (b.firstRow <= rows() - 1 && qsizetype(slot.offset) + slot.length == b.used) b.used -= slot.length;
        }
        slot = kNoValue;
    }

    void addBlock(qsizetype atLeast, qsizetype row) {
        const qsizetype previous = blocks_.empty() ? kFirstBlock / 2 : blocks_.back().capacity;
        const qsizetype capacity = std::max(atLeast, std::min(previous * 2, kLargestBlock));
        blocks_.push_back(Block{std::make_unique_for_overwrite<Unit[]>(std::size_t(capacity)), 0, capacity, row});
    }

    ChunkedArray<Slot> slots_;
    std::vector<Block> blocks_;
};

// Column storage for fixed-size values, with the unset ones marked in a
// bitmap beside them.
template <typename T>
class FixedColumn {
public:
    qsizetype rows() const { return values_.size(); }
    bool isNull(qsizetype row) const { return row >= rows() || !(set_[row / 64] >> (row % 64) & 1); }
    T at(qsizetype row) const { return row >= rows() ? T{} : values_[row]; }

    void set(qsizetype row, T value) {
        reach(row);
        values_.back() = value;
        set_.back() |= quint64(1) << (row % 64);
    }
    void setNull(qsizetype row) {
        if (row < rows()) unmark(row);
    }
    void truncate(qsizetype keep) {
        while (rows() > keep) {
            unmark(rows() - 1);
            values_.pop_back();
            if (rows() % 64 == 0) set_.pop_back();
        }
    }
    void clear() {
        values_.clear();
        set_.clear();
    }

private:
    void unmark(qsizetype row) { set_[row / 64] &= ~(quint64(1) << (row % 64)); }

    void reach(qsizetype row) {
        while (rows() <= row) {
            if (rows() % 64 == 0) set_.push_back(0);
            values_.push_back(T{});
        }
    }

    ChunkedArray<T> values_;
    ChunkedArray<quint64> set_;
};

} // namespace jx::data
