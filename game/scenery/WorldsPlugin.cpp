/*
 * Builds a plugin from callbacks that keep no state and look up the scene or assets in the
 * GameContext each time they are called. The scene check and the world start report failure by
 * returning false with a message in error, while the art list and the summary add to what the
 * caller passes in and leave it alone when their asset is absent. World numbers are indexes into
 * WorldData's BackgroundSets throughout.
 */
#include "game/scenery/WorldsPlugin.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/GameStats.h"
#include "game/scenery/WorldBackgrounds.h"
#include "game/scenery/WorldData.h"
#include "game/scenery/WorldManager.h"

namespace game {

GamePlugin WorldsPlugin() {
    GamePlugin p{"worlds"};
    p.checkScene = [](GameContext& run, std::string& error) {
        std::vector<WorldManager*> managers;
        run.scene.FindObjectsOfType(managers, true);
        for (WorldManager* m : managers) {
            if (!m->WorldData || !m->BGContainer) continue;  // it says so itself when it starts
            error = WorldManager::CheckSets(*m->WorldData, *m->BGContainer.Get());
            // The first manager that fails decides the message. A scene without a WorldManager
            // passes.
            if (!error.empty()) return false;
        }
        return true;
    };
    p.startWorld = [](GameContext& run, int world, std::string& error) {
        auto* stats = run.assets.FindFirst<GameStats>();
        auto* worlds = run.assets.FindFirst<WorldData>();
        if (!stats || !worlds) {
            error = "this game has no worlds";
            return false;
        }
        const int sets = static_cast<int>(worlds->BackgroundSets.size());
        // The range is checked before GameStats is touched, so a refused start leaves the run's
        // numbers as they were.
        if (world < 0 || world >= sets) {
            error = "no world " + std::to_string(world) + ": the worlds are 0 to " + std::to_string(sets - 1);
            return false;
        }
        // As through that many portals: the boss-coin requirement grows where the portal is placed and
        // again as the world changes; the first boss still comes at the first run's distance.
        stats->ResetCurrentWorld();
        // For world 2 the loop runs twice, which raises the number from its reset value by two
        // steps and sets the boss-coin amount four times. For world 0 only the reset happens.
        for (int i = 0; i < world; ++i) {
            stats->SetBossCoinKillAmount();
            stats->IncrementCurrentWorld();
            stats->SetBossCoinKillAmount();
        }
        // Comes after the loop so that the set is chosen from the final number.
        worlds->UpdateBackgroundSet();
        return true;
    };
    p.laterArt = [](GameContext& run, int world, std::vector<std::string>& atlases) {
        const auto* worlds = run.assets.FindFirst<WorldData>();
        if (!worlds) return;
        // A number outside the list gives null instead of an error, so an unknown starting world
        // simply keeps no extra pages off the list.
        const auto set = [&](int n) -> const WorldBackgrounds* {
            return n >= 0 && static_cast<size_t>(n) < worlds->BackgroundSets.size()
                       ? worlds->BackgroundSets[static_cast<size_t>(n)]
                       : nullptr;
        };
        // The first world's page shows behind the title; the starting world's from the first frame.
        const WorldBackgrounds* first = set(0);
        const WorldBackgrounds* start = set(world);
        for (const WorldBackgrounds* other : worlds->BackgroundSets) {
            if (!other || other == first || other == start) continue;
            other->ForEachAtlas([&](std::string_view atlas) {
                // Skipping the two sets themselves is not enough, because a later set may share a
                // page with one of them, and that page is needed early.
                if ((first && first->UsesAtlas(atlas)) || (start && start->UsesAtlas(atlas))) return;
                // Sets can share pages among themselves, so each name is added once; names the
                // caller already had in the list count as well.
                if (std::find(atlases.begin(), atlases.end(), atlas) == atlases.end())
                    atlases.emplace_back(atlas);
            });
        }
    };
    p.summary = [](GameContext& run, nlohmann::json& summary) {
        if (const auto* stats = run.assets.FindFirst<GameStats>())
            summary["world"] = stats->GetCurrentWorld();
    };
    return p;
}

}  // namespace game
