// Raising an event channel with many listeners (each with an empty response).
#include <benchmark/benchmark.h>

#include "bench/AllocReport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"

namespace {

void BM_RaiseEvent(benchmark::State& state) {
    eng::Scene scene;
    game::GameEvent channel;
    const auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* listener = scene.CreateObject("Listener")->AddComponent<game::GameEventListener>();
        // Registration happens on enable, so enable again now that the channel is set.
        listener->SetEnabled(false);
        listener->Event = &channel;
        listener->SetEnabled(true);
    }
    if (static_cast<int>(channel.Listeners().size()) != count) {
        state.SkipWithError("listeners did not register");
        return;
    }
    AllocReport allocs(state);
    for (auto _ : state) channel.Raise(11);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RaiseEvent)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
