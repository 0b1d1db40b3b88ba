#include "report/engine/prepare/AggregateRegistry.h"

#include "report/engine/script/ScriptEngine.h"

#include <algorithm>

namespace jx::engine {

void AggregateRegistry::Clear() {
    FJournal.clear();
    FJournalling = false;
    FPageContainers.clear();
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
        const jx::script::Value value = argument ? script.evaluate(*argument) : jx::script::Value();
        e.accumulator.add(value);
        if (FJournalling && OnPage(e)) FJournal.emplace_back(index, value);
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

bool AggregateRegistry::OnPage(const Entry& e) const {
    return e.container && !e.aggregate->isRunningTotal() &&
           std::find(FPageContainers.begin(), FPageContainers.end(), e.container) != FPageContainers.end();
}

void AggregateRegistry::SetPageContainers(std::vector<const TfrxBand*> containers) {
    FPageContainers = std::move(containers);
}

void AggregateRegistry::SetJournal(bool on) {
    FJournalling = on;
    FJournal.clear();
}

AggregateRegistry::Snapshot AggregateRegistry::Save() const {
    Snapshot snapshot;
    snapshot.journal = FJournal.size();
    for (std::size_t i = 0; i < FEntries.size(); ++i)
        if (OnPage(FEntries[i])) snapshot.states.emplace_back(i, FEntries[i].accumulator);
    return snapshot;
}

void AggregateRegistry::Restore(const Snapshot& snapshot) {
    for (const auto& [index, state] : snapshot.states)
        if (index < FEntries.size()) FEntries[index].accumulator = state;
}

void AggregateRegistry::Replay(const Snapshot& snapshot) {
    for (std::size_t j = snapshot.journal; j < FJournal.size(); ++j)
        if (FJournal[j].first < FEntries.size()) FEntries[FJournal[j].first].accumulator.add(FJournal[j].second);
}

} // namespace jx::engine
