// Ties progress to the program: coins granted for testing. A run still going when the program
// ends is banked by the scene's RunBanker on the application's quit.
#include "game/progress/ProgressPlugin.h"

#include <climits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Scene.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/SaveDataManager.h"

namespace game {

GamePlugin ProgressPlugin() {
    GamePlugin p{"progress"};
    p.grantCoins = [](GameContext& run, int64_t coins, std::string& error) {
        auto* stats = run.assets.FindFirst<PersistentStats>();
        auto* save = run.scene.FindObjectOfType<SaveDataManager>();
        if (!stats || !save) {
            error = "this build has no coin balance to grant to";
            return false;
        }
        if (coins < 0 || coins > INT_MAX - static_cast<int64_t>(stats->GetTotalCoins())) {
            error = "the balance cannot take " + std::to_string(coins) + " more coins";
            return false;
        }
        stats->UpdateCoins(static_cast<int>(coins));
        save->UpdateTotalCoins();
        save->Save();
        return true;
    };
    // Waits for the last write: the summary tells whether every save requested reached the disk.
    p.summary = [](GameContext& run, nlohmann::json& summary) {
        if (auto* save = run.scene.FindObjectOfType<SaveDataManager>())
            summary["saved"] = save->FinishWrites();
    };
    return p;
}

}  // namespace game
