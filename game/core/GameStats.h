#pragma once
#include <string>

#include "engine/core/DataAsset.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace game {

class PersistentStats;
class EventManager;
class WorldData;

// State and statistics of the current run, shared by every component that needs them.
class GameStats : public eng::DataAsset {
public:
    // Configured references.
    PersistentStats* persistentStats = nullptr;
    EventManager* eventManager = nullptr;
    WorldData* worldData = nullptr;  // only its number of background sets is read

    void OnEnable() override;
    void ResetStats();

    // Counters and flags.
    void UpdateDistance(int currDistanceValue) { distance = currDistanceValue; }
    int GetDistance() const { return distance; }
    void UpdateCoins(int incrementVal) {
        coinsCollected += incrementVal;
        sessionCoins += incrementVal;
    }
    int GetCoins() const { return coinsCollected; }
    void UpdateBossCoins(int incrementVal);
    void SetIsDead() { isDead = !isDead; }
    bool IsDead() const { return isDead; }
    void IncrementDeathCount() {
        deathCount += 1;
        sessionDeaths += 1;
    }
    // Totals since the program started, over every run (a reset does not clear them).
    int GetSessionCoins() const { return sessionCoins; }
    int GetSessionDeaths() const { return sessionDeaths; }
    int GetDeathCount() const { return deathCount; }
    void SetInvincibility(bool state) { isInvincible = state; }
    bool IsInvincible() const { return isInvincible; }
    void SetKilledByBoss() { killedByBoss += 1; }
    int KilledByBoss() const { return killedByBoss; }
    void SetkilledByEnviroment() { killedByEnviroment += 1; }
    int KilledByEnviroment() const { return killedByEnviroment; }
    void IncrementBossEncounters() {
        bossEncounters += 1;
        sessionBossEncounters += 1;
    }
    int GetBossEncounters() const { return bossEncounters; }
    void IncrementBossKills() {
        bossKills += 1;
        sessionBossKills += 1;
    }
    // Bosses met and defeated since the program started, over every run.
    int GetSessionBossEncounters() const { return sessionBossEncounters; }
    int GetSessionBossKills() const { return sessionBossKills; }
    int GetBossKills() const { return bossKills; }
    void IncrementAdsWatched() { adsWatched += 1; }
    int GetAdsWatched() const { return adsWatched; }
    bool GetBossEncounterCheck() const { return encounteredBoss; }
    void SetBossEncounterCheck(bool state) { encounteredBoss = state; }
    float GetBossSpawnDistance() const { return bossDistanceSpawn; }
    int GetCurrentWorld() const { return currentWorld; }
    void IncrementCurrentWorld();
    void ResetCurrentWorld() { currentWorld = 0; }
    float BossSpawnMultiplier(float min, float max) const;

    // The shared death: marks the run dead, counts it and raises "OnDeathStartEvent", only while the
    // run is not dead yet. True when this call killed.
    bool TryKill();

    // Boss cycle.
    void SetBossDistanceSpawn();
    void SetBossCoinKillAmount();
    // The growth of the requirement for a random factor in a world: factor x world, halves to even.
    static int BossCoinKillIncrement(float factor, int world);
    void TryWorldChange();

    // Score and hand-over.
    int CalculateScore() const;
    void UpdatePersistentStats();
    // Hands the finished run's score, distance, coins and bosses defeated, in that order, to
    // PersistentStats.SetScoreVariables, where the save manager's best-run operations read them.
    void SubmitRunResults();

    // Charge meter.
    int GetBossCoinsCollected() const { return bossCoinsCollected; }
    int GetBossCoinKillRequirement() const { return bossCoinKillRequirement; }
    int GetBossCoinsTotal() const { return bossCoinsTotal; }
    float GetMeterVal() const { return meterVal; }
    float GetMaxMeterVal() const { return maxMeterVal; }
    // The bar's share: meterVal / maxMeterVal, at most 1 (0 when there is no maximum).
    float MeterFill() const;
    // The arithmetic of emptying the bar: meter to 0, collected boss coins moved to the total.
    void ResetMeterValues();

    // Interface helpers.
    // At least four digits, zero-padded, then "m": 7 -> "0007m", 56789 -> "56789m".
    static std::string ConvertDistanceToString(int distance);
    // The screens' labels and the charge-meter bar, in one number format.
    void UpdateCoinText(eng::Text* coinsText);
    void UpdateDistanceText(eng::Text* distText);
    void UpdateHiScoreText(eng::Text* hiScoreText);
    // The bar's fill to MeterFill(): over 0.1 s when tweenFill, else at once.
    void UpdateMeterBar(eng::Image* meterBar, bool tweenFill);
    // Empties the meter (ResetMeterValues) and runs the bar down to 0 over 1.5 s.
    void ResetMeterBar(eng::Image* meterBar);
    // Enlarges the coin label to 1.15 and back over 0.075 s each way.
    void TweenCoinText(eng::GameObject* coinsText);
    void ResetTweenCoinText();

private:
    int distance = 0;
    float bossDistanceSpawn = 0.0f;
    bool encounteredBoss = false;
    int bossEncounters = 0;
    int coinsCollected = 0;
    int bossCoinsCollected = 0;
    int bossCoinKillRequirement = 0;
    int bossCoinsTotal = 0;
    float meterVal = 0.0f;
    float maxMeterVal = 0.0f;
    int currentWorld = 0;
    bool isInvincible = false;
    bool isDead = false;
    int deathCount = 0;
    int sessionCoins = 0;
    int sessionDeaths = 0;
    int sessionBossEncounters = 0;
    int sessionBossKills = 0;
    int adsWatched = 0;
    int bossKills = 0;
    int killedByBoss = 0;
    int killedByEnviroment = 0;
    eng::GameObject* coinsTransform = nullptr;
    bool bossSpawnInit = false;
};

}  // namespace game
