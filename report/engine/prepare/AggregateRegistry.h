#pragma once
// The aggregate functions of a preparation. Each aggregate is bound to the
// band whose outputs it accumulates (the band it names, else the data band
// of the band its expression lies on) and to that band, its container,
// whose output resets it (footers, group footers, page and column footers;
// running totals never reset).
#include "report/engine/script/Aggregate.h"

#include <QHash>
#include <memory>
#include <utility>
#include <vector>

class TfrxBand;

namespace jx::script {
class ScriptEngine;
}

namespace jx::engine {

class AggregateRegistry {
public:
    void Clear();
    // `band`: the band to accumulate over (null: never accumulates);
    // `container`: the band the expression lies on (null: never resets).
    void Register(const std::shared_ptr<const jx::script::Aggregate>& aggregate, TfrxBand* band, TfrxBand* container);
    bool Contains(const jx::script::Aggregate& aggregate) const { return FIndex.contains(&aggregate); }

    // The band has been output (visible or not): every aggregate bound to it
    // takes the value of its argument now.
    void AddBand(const TfrxBand& band, bool visible, jx::script::ScriptEngine& script);
    // The container has been output: its aggregates start again.
    void ResetContainer(const TfrxBand& container);
    // Every aggregate starts again (a new pass).
    void ResetAll();

    // Current value; null for an aggregate never registered.
    jx::script::Value ValueOf(const jx::script::Aggregate& aggregate) const;

    // Page and column totals of outputs that a break moves to the next page:
    // while journalling, what outputs add to the aggregates of the page's
    // containers (its page and column footer) is written down, so that a
    // moved block's values can leave this page's totals and count on the
    // next page's.
    struct Snapshot {
        std::vector<std::pair<std::size_t, jx::script::AggregateAccumulator>> states;
        std::size_t journal = 0;
    };
    void SetPageContainers(std::vector<const TfrxBand*> containers);
    // Journalling on starts an empty journal; off drops it.
    void SetJournal(bool on);
    Snapshot Save() const;
    // The page's totals as they were at the snapshot.
    void Restore(const Snapshot& snapshot);
    // Adds again what was journalled since the snapshot.
    void Replay(const Snapshot& snapshot);

private:
    struct Entry {
        std::shared_ptr<const jx::script::Aggregate> aggregate;
        jx::script::AggregateAccumulator accumulator;
        const TfrxBand* band;
        const TfrxBand* container;
    };
    std::vector<Entry> FEntries;
    QHash<const jx::script::Aggregate*, std::size_t> FIndex;
    QHash<const TfrxBand*, std::vector<std::size_t>> FByBand;
    QHash<const TfrxBand*, std::vector<std::size_t>> FByContainer;
    std::vector<const TfrxBand*> FPageContainers;
    bool FJournalling = false;
    std::vector<std::pair<std::size_t, jx::script::Value>> FJournal;

    bool OnPage(const Entry& e) const;
};

} // namespace jx::engine
