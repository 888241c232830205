// The audio middleware: what a frame of sound effects costs on the shipped bank.
#include <benchmark/benchmark.h>

#include "bench/AllocReport.h"
#include "engine/audio/AudioService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

// 100 posts by id (coins, boosts and their stops) in one frame, then the frame's render, on the silent
// output; the music plays throughout.
void BM_PostHundredSoundEvents(benchmark::State& state) {
    eng::Scene scene;
    auto& audio = scene.Service<eng::AudioService>();
    audio.Configure(RUNNER_SOURCE_DIR "/assets", nullptr);
    audio.LoadBank("Main");
    eng::GameObject* emitter = scene.CreateObject("AudioManager");
    audio.PostEvent("Play_Music", emitter);
    const uint32_t ids[] = {1010, 1020, 1021, 1022};
    AllocReport allocs(state);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) audio.PostEvent(ids[i % 4], emitter);
        audio.RenderAudio();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_PostHundredSoundEvents);

}  // namespace
