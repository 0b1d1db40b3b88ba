// Blocks kept on one page: a break inside one takes what it has printed on
// this page along to the top of the next page or column.
#include "report/engine/prepare/TfrxEngine.h"

#include "report/engine/prepare/EngineLoop.h"

#include <algorithm>
#include <utility>

namespace jx::engine {

int TfrxEngine::BeginKeep() {
    if (!FOut) return -1;
    KeepMark mark;
    mark.id = ++FNextKeep;
    mark.page = FPageIndex;
    mark.objects = FOut->Objects.size();
    mark.bands = FOut->Bands.size();
    mark.y = FCurY;
    mark.left = FColumnLeft;
    mark.movable = FPageHasData;
    if (FKeeps.empty()) FAggregates.SetJournal(true);
    mark.totals = FAggregates.Save();
    FKeeps.push_back(std::move(mark));
    return FKeeps.back().id;
}

void TfrxEngine::EndKeep(int id) {
    if (id < 0) return;
    std::erase_if(FKeeps, [id](const KeepMark& m) { return m.id == id; });
    if (FKeeps.empty()) FAggregates.SetJournal(false);
}

bool TfrxEngine::TakeKeptBlock(KeptBlock& block) {
    // The outermost block that began on this page below other output and
    // has printed something.
    const KeepMark* outer = nullptr;
    for (const KeepMark& m : FKeeps) {
        if (!m.movable || m.page != FPageIndex || m.left != FColumnLeft || FOut->Bands.size() <= m.bands) continue;
        if (!outer || m.bands < outer->bands) outer = &m;
    }
    if (!outer || FOut->Objects.size() < outer->objects) return false;

    block.page = FPageIndex;
    block.mark = outer->id;
    // This page's totals end where the block began.
    FAggregates.Restore(outer->totals);
    block.fromBands = outer->bands;
    block.fromObjects = outer->objects;
    block.top = outer->y;
    block.left = outer->left;
    block.height = FCurY - outer->y;
    auto& bands = FOut->Bands;
    auto& objects = FOut->Objects;
    block.bands.assign(std::make_move_iterator(bands.begin() + qsizetype(block.fromBands)),
                       std::make_move_iterator(bands.end()));
    bands.erase(bands.begin() + qsizetype(block.fromBands), bands.end());
    block.objects.assign(std::make_move_iterator(objects.begin() + qsizetype(block.fromObjects)),
                         std::make_move_iterator(objects.end()));
    objects.erase(objects.begin() + qsizetype(block.fromObjects), objects.end());
    for (const PreparedBand& b : block.bands) block.names.insert(b.Name);
    block.columnRow = FColumnRow.band && FColumnRow.page == FPageIndex && FColumnRow.top >= block.top - 1e-9;
    FCurY = block.top;
    return true;
}

void TfrxEngine::PutKeptBlock(KeptBlock& block) {
    const double dy = FCurY - block.top;
    const double dx = FColumnLeft - block.left;
    const std::size_t bandBase = FOut->Bands.size();
    const std::size_t objectBase = FOut->Objects.size();
    for (PreparedBand& b : block.bands) {
        b.Top += dy;
        b.Left += dx;
        FOut->Bands.push_back(std::move(b));
    }
    // On its new page a block shows the values it left out as repeats of
    // the page before.
    QSet<QString> seen;
    for (PreparedObject& o : block.objects) {
        o.Rect.translate(dx, dy);
        if (!seen.contains(o.Name)) {
            seen.insert(o.Name);
            if (!o.Repeated.isEmpty()) o.Text = std::exchange(o.Repeated, QString());
        }
        if (o.SuppressRepeated) FLastTexts.insert(o.Name, o.Repeated.isEmpty() ? o.Text : o.Repeated);
        FOut->Objects.push_back(std::move(o));
    }
    // The block's values count on this page.
    for (const KeepMark& m : FKeeps)
        if (m.id == block.mark) FAggregates.Replay(m.totals);
    // Blocks inside the moved one move with it and, now at the top, never
    // move again.
    for (KeepMark& m : FKeeps) {
        if (m.page != block.page || m.left != block.left || m.bands < block.fromBands) continue;
        m.movable = false;
        m.page = FPageIndex;
        m.bands = bandBase + (m.bands - block.fromBands);
        m.objects = objectBase + (m.objects - block.fromObjects);
        m.y += dy;
        m.left = FColumnLeft;
    }
    if (block.columnRow) {
        FColumnRow.page = FPageIndex;
        FColumnRow.top += dy;
    }
    FCurY += block.height;
    FPageHasData = true;
}

} // namespace jx::engine
