// Ties the run statistics to the program: the tween room they ask for once a scene exists, and
// the end-of-run summary read from them.
#include "game/core/RunStatsPlugin.h"

#include <nlohmann/json.hpp>

#include "engine/core/DataAsset.h"
#include "engine/tween/Tween.h"
#include "game/core/GameStats.h"
#include "game/progress/PersistentStats.h"

namespace game {

namespace {
constexpr int kTweenCapacity = 1000;
constexpr int kTweenSequenceCapacity = 100;
}  // namespace

GamePlugin RunStatsPlugin() {
    GamePlugin p{"runStats"};
    p.sceneLoaded = [](GameContext& run) {
        // An asset cannot reach a scene, so the room GameStats asks for is made here.
        if (run.assets.FindFirst<GameStats>())
            eng::Tween::SetCapacity(run.scene, kTweenCapacity, kTweenSequenceCapacity);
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
