// The engine's per-frame costs: a frame of many objects, and timed sequences.
#include <benchmark/benchmark.h>

#include "bench/AllocReport.h"
#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

// Has every per-frame hook, each doing nothing: what the frame itself costs per object.
class EmptyHooks : public eng::Component {
public:
    void Update() override {}
    void LateUpdate() override {}
    void FixedUpdate() override {}
};

void BM_FrameOfObjectsWithEmptyHooks(benchmark::State& state) {
    eng::Time::Reset();
    eng::Scene scene;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) scene.CreateObject("Object")->AddComponent<EmptyHooks>();
    eng::FrameLoop loop(scene);
    for (int i = 0; i < 10; ++i) loop.Tick(1.0f / 60.0f);  // first-frame hooks and list growth are behind us
    AllocReport allocs(state);
    for (auto _ : state) benchmark::DoNotOptimize(loop.Tick(1.0f / 60.0f));
    state.SetItemsProcessed(state.iterations() * count);
    eng::Time::Reset();
}
BENCHMARK(BM_FrameOfObjectsWithEmptyHooks)->Arg(1000);

class Sequencer : public eng::Component {
public:
    eng::Sequence Instant() { co_return; }
    eng::Sequence OneFrame() { co_await eng::NextFrame{}; }
};

void BM_SequenceStartAndFinish(benchmark::State& state) {
    eng::Scene scene;
    auto* owner = scene.CreateObject("Owner")->AddComponent<Sequencer>();
    for (int i = 0; i < 100; ++i) owner->StartSequence(owner->Instant());  // the frame pool is warm
    AllocReport allocs(state);
    for (auto _ : state) benchmark::DoNotOptimize(owner->StartSequence(owner->Instant()));
}
BENCHMARK(BM_SequenceStartAndFinish);

// A sequence that waits one frame: started, resumed by the next frame, finished.
void BM_SequenceOverOneFrame(benchmark::State& state) {
    eng::Time::Reset();
    eng::Scene scene;
    auto* owner = scene.CreateObject("Owner")->AddComponent<Sequencer>();
    eng::FrameLoop loop(scene);
    for (int i = 0; i < 100; ++i) {
        owner->StartSequence(owner->OneFrame());
        loop.Tick(1.0f / 60.0f);
    }
    AllocReport allocs(state);
    for (auto _ : state) {
        owner->StartSequence(owner->OneFrame());
        loop.Tick(1.0f / 60.0f);
    }
    eng::Time::Reset();
}
BENCHMARK(BM_SequenceOverOneFrame);

}  // namespace
