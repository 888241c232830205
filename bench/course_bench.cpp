// A frame of a busy course: the shipped game scene with the autopilot steering, pieces placed ahead and
// removed behind, projectiles and their warning markers. Reports time and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/AllocReport.h"
#include "bench/ShippedScene.h"
#include "engine/core/DataAsset.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectLoader.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "game/core/EventManager.h"
#include "game/core/GameStats.h"
#include "game/player/Autopilot.h"
#include "game/scenery/CameraHelper.h"
#include "game/spawning/SpawningManager.h"

namespace {

void BM_CourseFrame(benchmark::State& state) {
    eng::AssetDatabase assets;
    eng::Scene scene;
    if (!LoadShippedScene(state, assets, scene)) return;
    auto* stats = assets.Find<game::GameStats>("GameStats");
    auto* events = assets.Find<game::EventManager>("EventManager");
    if (!stats || !events || !game::Autopilot::Attach(scene) ||
        !scene.FindObjectOfType<game::SpawningManager>()) {
        state.SkipWithError("the game scene lacks the course, the character or the run statistics");
        return;
    }
    eng::FrameLoop loop(scene);
    events->RaiseGameEvent("StartClickEvent");
    // Every frame of the bench runs on a live course: the character never dies here.
    auto frame = [&] {
        stats->SetInvincibility(true);
        loop.Tick(1.0f / 60.0f);
    };
    for (int i = 0; i < 60 * 20; ++i) frame();  // the course is running and every pool has been used
    AllocReport allocs(state);
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations());
    eng::Time::Reset();
    game::CameraHelper::ClearCache();
}
BENCHMARK(BM_CourseFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
