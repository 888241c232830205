// The analytics client: what recording an event costs the game thread.
#include <benchmark/benchmark.h>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/platform/AllocCounter.h"

namespace {

// The end of a run records a dozen events in one frame; the worker takes them off the game thread, so
// only this thread's allocations count (the worker's own are its business).
void BM_RecordAnalyticsEvent(benchmark::State& state) {
    eng::AnalyticsClient client;
    client.Start({});  // no collector, no file: kept in memory
    const auto event = eng::AnalyticsEvent::Design("Run:End:Distance", 1234);
    client.Record(event);
    const uint64_t start = eng::AllocCounter::ThreadCount();
    for (auto _ : state) client.Record(event);
    state.counters["allocs/op"] = benchmark::Counter(
        static_cast<double>(eng::AllocCounter::ThreadCount() - start), benchmark::Counter::kAvgIterations);
    state.counters["dropped"] = static_cast<double>(client.droppedCount());
    client.Shutdown();
}
BENCHMARK(BM_RecordAnalyticsEvent)->Iterations(200);

}  // namespace
