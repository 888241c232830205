// A frame of a boss encounter: the shipped game scene with the autopilot, the boss moving and
// attacking (fire balls, beams), boss formats on the course and the particles of all of them. The
// meter is kept from filling so that every measured frame is a frame of the fight.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/AllocReport.h"
#include "bench/ShippedScene.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectLoader.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "game/boss/SOBossData.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/GameStats.h"
#include "game/player/Autopilot.h"
#include "game/scenery/CameraHelper.h"

namespace {

void BM_BossEncounterFrame(benchmark::State& state) {
    eng::AssetDatabase assets;
    eng::Scene scene;
    if (!LoadShippedScene(state, assets, scene)) return;
    auto* stats = assets.Find<game::GameStats>("GameStats");
    auto* events = assets.Find<game::EventManager>("EventManager");
    auto* boss = assets.Find<game::SOBossData>("BossData");
    auto* attacks = assets.Find<game::GameEvent>("OnBossAttackEvent");
    if (!stats || !events || !boss || !attacks || !game::Autopilot::Attach(scene)) {
        state.SkipWithError("the game scene lacks the boss, the character or the run statistics");
        return;
    }
    int shots = 0;
    {
        auto probe = std::make_unique<eng::GameObject>("ShotCounter");
        auto* l = probe->AddComponent<game::GameEventListener>();
        l->Event = attacks;
        l->Response.Add([&shots] { ++shots; });
        scene.Add(std::move(probe));
    }
    eng::FrameLoop loop(scene);
    events->RaiseGameEvent("StartClickEvent");
    auto frame = [&] {
        stats->SetInvincibility(true);
        loop.Tick(1.0f / 60.0f);
    };
    // Far below the requirement: the meter never fills, the fight goes on.
    stats->UpdateBossCoins(-1000000);
    for (int i = 0; i < 60 * 120 && !boss->IsActive(); ++i) frame();
    const int shotsBefore = shots;
    for (int i = 0; i < 60 * 30; ++i) frame();  // every boss pool has been used
    if (!boss->IsActive() || shots == shotsBefore) {
        state.SkipWithError("no boss fight to measure");
        return;
    }
    AllocReport allocs(state);
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations());
    state.counters["shots"] = static_cast<double>(shots - shotsBefore);
    eng::Time::Reset();
    game::CameraHelper::ClearCache();
}
BENCHMARK(BM_BossEncounterFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

}  // namespace
