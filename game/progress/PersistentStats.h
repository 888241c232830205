#pragma once
#include <span>

#include "engine/core/DataAsset.h"

namespace game {

class EventManager;
class SkinData;

// Values that outlive a run: the coin balance, best distance, last run's results and boss tuning.
class PersistentStats : public eng::DataAsset {
public:
    EventManager* eventManager = nullptr;
    SkinData* EquippedSkin = nullptr;  // absent: the default look
    float baseBossSpawnDistance = 150.0f;
    float BossSpawnIncrementAmount = 0.0f;
    bool UnlockedPowerups = false;

    int GetTotalCoins() const { return totalCoinsCollected; }
    // Adds to the balance (negative when spending) and raises "OnCoinUpdateEvent". The balance stops
    // at the integer limits instead of wrapping around.
    void UpdateCoins(int totalChange);
    void SetCoins(int totalChange) { totalCoinsCollected = totalChange; }

    float GetBaseBossSpawnDistance() const { return baseBossSpawnDistance; }
    float GetBossSpawnIncrement() const { return BossSpawnIncrementAmount; }
    int GetBaseBossCoinKillAmount() const { return baseBossCoinKillAmount; }
    int GetBaseBossKillCoinAmount() const { return baseBossCoinKillAmount; }
    void SetBossCoinKillAmount(int value) { baseBossCoinKillAmount = value; }

    // Score, distance, coins, bosses defeated, in that order.
    void SetScoreVariables(std::span<const int> scoreArray);
    int GetTotalScoreRun() const { return totalScoreRun; }
    int GetTotalDistanceRun() const { return totalDistanceRun; }
    int GetTotalCoinsRun() const { return totalCoinsRun; }
    int GetTotalBossesKilledRun() const { return totalBossesKilledRun; }

    void SetBestDistance(int distance) { bestDistance = distance; }
    int GetBestDistance() const { return bestDistance; }

private:
    int totalCoinsCollected = 0;
    int baseBossCoinKillAmount = 5;
    int totalScoreRun = 0;
    int totalDistanceRun = 0;
    int totalCoinsRun = 0;
    int totalBossesKilledRun = 0;
    int bestDistance = 0;
};

}  // namespace game
