#pragma once
// Steps the report benchmarks share: the median CPU time of a step over a
// few rounds (CPU time of this thread, so other processes on the machine
// count less), and objects added to a report by name.
#include "report/engine/TfrxComponent.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

namespace jx::bench {

inline double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// `setup` runs before each round, outside the time.
template <typename F, typename S = void (*)()>
double medianSeconds(int rounds, F&& step, S&& setup = [] {}) {
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        setup();
        const double start = cpuSeconds();
        step();
        times.push_back(cpuSeconds() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A new object of class T named name, owned by parent.
template <typename T>
T* add(TfrxComponent& parent, const QString& name) {
    auto object = std::make_unique<T>();
    object->SetParent(&parent);
    T* raw = object.release();
    raw->SetName(name);
    return raw;
}

} // namespace jx::bench
