#include "interface/websocket/PageHandOff.h"

#include <algorithm>

namespace jx::jxinterface {

namespace {
// Room a block is made with, and the most a spare block keeps.
constexpr std::size_t kBlockChars = std::size_t(1) << 14;
constexpr std::size_t kKeptChars = std::size_t(1) << 16;
// Spare blocks kept after a flood.
constexpr std::size_t kSpareBlocks = 32;
} // namespace

PageHandOff::PageHandOff(std::function<bool(const com::TextRun&)> fireRun, std::function<void(QStringView)> fireOne)
    : fireRun_(std::move(fireRun)), fireOne_(std::move(fireOne)), receiver_(std::make_unique<QObject>()) {}

PageHandOff::~PageHandOff() = default;

std::unique_ptr<PageHandOff::Block> PageHandOff::newBlock() {
    if (spare_.empty()) {
        auto block = std::make_unique<Block>();
        block->chars.reserve(kBlockChars);
        block->bounds.reserve(kMaxRun + 1);
        block->bounds.push_back(0);
        return block;
    }
    std::unique_ptr<Block> block = std::move(spare_.back());
    spare_.pop_back();
    return block;
}

void PageHandOff::post(QStringView text) {
    {
        std::lock_guard lock(mutex_);
        if (waiting_.empty() || waiting_.back()->size() == kMaxRun ||
            (waiting_.back()->size() > 0 && waiting_.back()->chars.size() + text.size() > kBlockChars))
            waiting_.push_back(newBlock());
        Block& block = *waiting_.back();
        block.chars.insert(block.chars.end(), text.utf16(), text.utf16() + text.size());
        block.bounds.push_back(static_cast<com::UINT>(block.chars.size()));
        if (scheduled_) return;
        scheduled_ = true;
    }
    schedule();
}

void PageHandOff::schedule() {
    // Dropped by Qt when the receiver is gone first.
    QMetaObject::invokeMethod(receiver_.get(), [this] { deliverUpTo(kBatch); }, Qt::QueuedConnection);
}

bool PageHandOff::take() {
    std::lock_guard lock(mutex_);
    // What was fired goes back for posts to fill.
    for (std::unique_ptr<Block>& block : taken_) {
        if (spare_.size() >= kSpareBlocks) break;
        block->chars.clear();
        if (block->chars.capacity() > kKeptChars) {
            block->chars.shrink_to_fit();
            block->chars.reserve(kBlockChars);
        }
        block->bounds.resize(1);
        spare_.push_back(std::move(block));
    }
    taken_.clear();
    takenBlock_ = 0;
    takenAt_ = 0;
    if (waiting_.empty()) {
        scheduled_ = false;
        return false;
    }
    taken_.swap(waiting_);
    return true;
}

void PageHandOff::deliverUpTo(int count) {
    std::size_t fired = 0;
    for (;;) {
        while (takenBlock_ < taken_.size() && takenAt_ == taken_[takenBlock_]->size()) {
            ++takenBlock_;
            takenAt_ = 0;
        }
        if (takenBlock_ == taken_.size() && !take()) return;
        if (count >= 0 && fired >= static_cast<std::size_t>(count)) {
            // Still scheduled: the next batch is on its way.
            schedule();
            return;
        }
        const Block& block = *taken_[takenBlock_];
        std::size_t size = block.size() - takenAt_;
        if (count >= 0) size = std::min(size, static_cast<std::size_t>(count) - fired);
        const std::size_t at = takenAt_;
        // Taken out first: a nested delivery goes on after them. Nothing is
        // posted into a taken block, so the run stays put while it is fired.
        takenAt_ = at + size;
        if (fireRun_(com::TextRun{static_cast<com::UINT>(size), block.chars.data(), block.bounds.data() + at})) {
            fired += size;
            continue;
        }
        takenAt_ = at + 1;
        ++fired;
        fireOne_(QStringView(block.chars.data() + block.bounds[at],
                             static_cast<qsizetype>(block.bounds[at + 1] - block.bounds[at])));
    }
}

} // namespace jx::jxinterface
