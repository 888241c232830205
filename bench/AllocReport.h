#pragma once
#include <benchmark/benchmark.h>

#include "engine/platform/AllocCounter.h"

// Reports heap allocations per iteration of a benchmark ("allocs/op"), counted by the hook in AllocHook.cpp.
class AllocReport {
public:
    explicit AllocReport(benchmark::State& state) : state_(state), start_(eng::AllocCounter::Count()) {}
    ~AllocReport() {
        auto made = static_cast<double>(eng::AllocCounter::Count() - start_);
        state_.counters["allocs/op"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
    }
    AllocReport(const AllocReport&) = delete;
    AllocReport& operator=(const AllocReport&) = delete;

private:
    benchmark::State& state_;
    uint64_t start_;
};
