#pragma once
// The aggregate functions of a preparation. Each aggregate is bound to the
// band whose outputs it accumulates (the band it names, else the data band
// of the band its expression lies on) and to that band, its container,
// whose output resets it (footers, group footers, page and column footers;
// running totals never reset).
#include "report/engine/script/Aggregate.h"

#include <QHash>
#include <memory>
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
};

} // namespace jx::engine
