/*
 * Carries out coin changes, takes in the figures of a run and registers the asset's fields and
 * operations by name. A coin change is stored first and then announced through eventManager;
 * without a manager the new balance still stands and an error is logged. SetCoins, defined inline
 * in the class, replaces the balance without an event.
 */
#include "game/progress/PersistentStats.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"

namespace game {

// The balance stops at the integer limits rather than wrap around, like the lifetime totals.
void PersistentStats::UpdateCoins(int totalChange) {
    // Widened to 64 bits before adding, because signed int overflow is undefined. A balance of
    // 2147483600 plus 100 gives 2147483700 here and is stored as 2147483647.
    const int64_t sum = static_cast<int64_t>(totalCoinsCollected) + totalChange;
    totalCoinsCollected = static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // Raised after the store, so a handler that calls GetTotalCoins reads the new balance.
    if (eventManager)
        eventManager->RaiseGameEvent(EventConstants::COIN_UPDATE_EVENT);
    else
        eng::Log::Error("ERROR: PersistentStats " + name() + " has no eventManager");
}

void PersistentStats::SetScoreVariables(std::span<const int> scoreArray) {
    // A short span changes none of the four values, so the previous run's figures stay together
    // instead of mixing with new ones. Values past the fourth are ignored.
    if (scoreArray.size() < 4) {
        eng::Log::Error("ERROR: PersistentStats.SetScoreVariables needs 4 values, got " +
                        std::to_string(scoreArray.size()));
        return;
    }
    totalScoreRun = scoreArray[0];
    totalDistanceRun = scoreArray[1];
    totalCoinsRun = scoreArray[2];
    totalBossesKilledRun = scoreArray[3];
}

// The quoted names are separate from the C++ identifiers: renaming a member does not change the
// name it is registered under.
ENG_REFLECT {
    eng::Reflect<PersistentStats>("PersistentStats")
        .Field("eventManager", &PersistentStats::eventManager)
        .Field("baseBossSpawnDistance", &PersistentStats::baseBossSpawnDistance)
        .Field("BossSpawnIncrementAmount", &PersistentStats::BossSpawnIncrementAmount)
        .Field("UnlockedPowerups", &PersistentStats::UnlockedPowerups)
        .Op("UpdateCoins", &PersistentStats::UpdateCoins)
        .Op("SetCoins", &PersistentStats::SetCoins)
        .Op("SetBossCoinKillAmount", &PersistentStats::SetBossCoinKillAmount)
        .Op("SetBestDistance", &PersistentStats::SetBestDistance)
        // Readers, bindable for completeness; a configured call ignores their value.
        .Op("GetTotalCoins", &PersistentStats::GetTotalCoins)
        .Op("GetBaseBossSpawnDistance", &PersistentStats::GetBaseBossSpawnDistance)
        .Op("GetBossSpawnIncrement", &PersistentStats::GetBossSpawnIncrement)
        .Op("GetBaseBossCoinKillAmount", &PersistentStats::GetBaseBossCoinKillAmount)
        .Op("GetBaseBossKillCoinAmount", &PersistentStats::GetBaseBossKillCoinAmount)
        .Op("GetTotalScoreRun", &PersistentStats::GetTotalScoreRun)
        .Op("GetTotalDistanceRun", &PersistentStats::GetTotalDistanceRun)
        .Op("GetTotalCoinsRun", &PersistentStats::GetTotalCoinsRun)
        .Op("GetTotalBossesKilledRun", &PersistentStats::GetTotalBossesKilledRun)
        .Op("GetBestDistance", &PersistentStats::GetBestDistance);
}

}  // namespace game
