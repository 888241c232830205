// Checked references: what resolving them costs in a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocReport.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace {

struct Target : eng::Component {
    int value = 1;
};

// 10,000 references, one in ten to something already destroyed, all resolved once per iteration: the
// per-frame cost of every field, response and delayed call that holds one.
void BM_ResolveTenThousandRefs(benchmark::State& state) {
    constexpr int kRefs = 10000;
    eng::Scene scene;
    std::vector<eng::Ref<Target>> refs;
    std::vector<eng::GameObject*> doomed;
    refs.reserve(kRefs);
    for (int i = 0; i < kRefs; ++i) {
        eng::GameObject* o = scene.CreateObject("Target");
        refs.emplace_back(o->AddComponent<Target>());
        if (i % 10 == 0) doomed.push_back(o);
    }
    for (eng::GameObject* o : doomed) scene.Destroy(o);
    scene.FlushDestroyed();
    AllocReport allocs(state);
    for (auto _ : state) {
        int sum = 0;
        for (const auto& r : refs)
            if (Target* t = r.Get()) sum += t->value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRefs);
}
BENCHMARK(BM_ResolveTenThousandRefs);

}  // namespace
