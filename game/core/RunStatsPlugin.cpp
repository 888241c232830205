// Ties the run statistics to the program: the tween and physics room they ask for once a scene exists, and
// the end-of-run summary read from them.
#include "game/core/RunStatsPlugin.h"

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tween.h"
#include "game/core/GameStats.h"
#include "game/progress/PersistentStats.h"

namespace game {

namespace {
constexpr int kTweenCapacity = 1000;
constexpr int kTweenSequenceCapacity = 100;
// The course holds about 50 bodies and a handful of contacts at its busiest (a boss fight); the
// physics room is made well beyond that, so no frame of a run grows it.
constexpr int kPhysicsBodies = 256;
constexpr int kPhysicsPairs = 1024;
}  // namespace

GamePlugin RunStatsPlugin() {
    GamePlugin p{"runStats"};
    p.sceneLoaded = [](GameContext& run) {
        // An asset cannot reach a scene, so the room GameStats asks for is made here.
        if (run.assets.FindFirst<GameStats>()) {
            eng::Tween::SetCapacity(run.scene, kTweenCapacity, kTweenSequenceCapacity);
            run.scene.Service<eng::PhysicsWorld>().Reserve(kPhysicsBodies, kPhysicsPairs);
        }
    };
    p.summary = [](GameContext& run, nlohmann::json& summary) {
        if (const auto* stats = run.assets.FindFirst<GameStats>()) {
            summary["distance"] = stats->GetDistance();
            // Coins, deaths and bosses count the whole session: the autopilot plays run after run.
            summary["coins"] = stats->GetSessionCoins();
            summary["bosses"] = stats->GetSessionBossKills();
            summary["boss_encounters"] = stats->GetSessionBossEncounters();
            summary["deaths"] = stats->GetSessionDeaths();
            summary["score"] = stats->CalculateScore();
        }
        if (const auto* persistent = run.assets.FindFirst<PersistentStats>()) {
            summary["balance"] = persistent->GetTotalCoins();
            summary["best_distance"] = persistent->GetBestDistance();
        }
    };
    return p;
}

}  // namespace game
