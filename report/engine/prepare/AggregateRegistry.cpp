#include "report/engine/prepare/AggregateRegistry.h"

#include "report/engine/script/ScriptEngine.h"

namespace jx::engine {

void AggregateRegistry::Clear() {
    FEntries.clear();
    FIndex.clear();
    FByBand.clear();
    FByContainer.clear();
}

void AggregateRegistry::Register(const std::shared_ptr<const jx::script::Aggregate>& aggregate, TfrxBand* band,
                                 TfrxBand* container) {
    if (!aggregate || FIndex.contains(aggregate.get())) return;
    const std::size_t index = FEntries.size();
    FEntries.push_back({aggregate, jx::script::AggregateAccumulator(aggregate->kind()), band, container});
    FIndex.insert(aggregate.get(), index);
    if (band) FByBand[band].push_back(index);
    if (container && !aggregate->isRunningTotal()) FByContainer[container].push_back(index);
}

void AggregateRegistry::AddBand(const TfrxBand& band, bool visible, jx::script::ScriptEngine& script) {
    auto it = FByBand.constFind(&band);
    if (it == FByBand.constEnd()) return;
    for (std::size_t index : *it) {
        Entry& e = FEntries[index];
        if (!visible && !e.aggregate->countsInvisibleBands()) continue;
        const jx::script::Expression* argument = e.aggregate->argument();
        e.accumulator.add(argument ? script.evaluate(*argument) : jx::script::Value());
    }
}

void AggregateRegistry::ResetContainer(const TfrxBand& container) {
    auto it = FByContainer.constFind(&container);
    if (it == FByContainer.constEnd()) return;
    for (std::size_t index : *it) FEntries[index].accumulator.reset();
}

void AggregateRegistry::ResetAll() {
    for (Entry& e : FEntries) e.accumulator.reset();
}

jx::script::Value AggregateRegistry::ValueOf(const jx::script::Aggregate& aggregate) const {
    auto it = FIndex.constFind(&aggregate);
    if (it == FIndex.constEnd()) return {};
    return FEntries[*it].accumulator.result();
}

} // namespace jx::engine
