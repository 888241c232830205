/*
 * Keeps the counters of a run and derives from them the next boss distance, the boss coin
 * requirement, the score and the label texts. ResetStats prepares a run; UpdateBossCoins and
 * TryKill change state and then raise channels through EventManager; TryWorldChange sets up the
 * next boss; UpdatePersistentStats and SubmitRunResults hand the outcome to PersistentStats. The
 * requirement and the meter's maximum are set together so that the bar and the kill threshold
 * agree. Missing references are logged or given a fallback.
 */
#include "game/core/GameStats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/PlayerConstants.h"
#include "game/progress/PersistentStats.h"
#include "game/scenery/WorldData.h"

namespace game {

namespace {

constexpr float kCoinTextScale = 1.15f;
constexpr float kCoinTextTime = 0.075f;
constexpr float kMeterFillTime = 0.1f;
constexpr float kMeterResetTime = 1.5f;

// Shortest text that reads back as the same float.
// `prefix` and then `v` in its shortest form, in `buf`: a line built without a string, since the boss's
// distance moves on inside a run's frames.
std::string_view LineWithFloat(std::span<char> buf, std::string_view prefix, float v) {
    // A prefix longer than the buffer is cut to fit.
    const size_t n = std::min(prefix.size(), buf.size());
    std::copy_n(prefix.data(), n, buf.data());
    const auto r = std::to_chars(buf.data() + n, buf.data() + buf.size(), v);
    // If the number does not fit, only the prefix is returned. The view points into buf, so it is
    // valid only as long as that buffer.
    return {buf.data(), r.ec == std::errc() ? static_cast<size_t>(r.ptr - buf.data()) : n};
}

// The values a fresh PersistentStats holds, used when the reference is missing.
const PersistentStats& DefaultPersistentStats() {
    // Built on the first call and shared afterwards. It is const, so it can only stand in for
    // reads; the methods that write results check for null and return instead.
    static const PersistentStats defaults;
    return defaults;
}

}  // namespace

void GameStats::OnEnable() {
    // The tween room lives with a scene, which an asset cannot reach: RunStatsPlugin makes it on scene load.
    ResetStats();
}

// The order matters near the middle: distance and bossSpawnInit must be reset before
// SetBossDistanceSpawn, which reads both.
void GameStats::ResetStats() {
    eng::Log::Info("Resetting stats...");
    distance = PlayerConstants::STARTING_DISTANCE;
    coinsCollected = PlayerConstants::STARTING_COINS_COLLECTED;
    bossCoinsCollected = PlayerConstants::STARTING_BOSS_COINS;
    bossCoinsTotal = PlayerConstants::STARTING_BOSS_COINS;
    meterVal = PlayerConstants::STARTING_GAUGE_METER_VAL;

    if (!persistentStats)
        eng::Log::Error("ERROR: GameStats " + name() + " has no persistentStats; using defaults");
    const PersistentStats& ps = persistentStats ? *persistentStats : DefaultPersistentStats();
    bossCoinKillRequirement = ps.GetBaseBossCoinKillAmount();
    // The meter's maximum equals the coin requirement, so a full bar and a reached requirement
    // coincide.
    maxMeterVal = static_cast<float>(bossCoinKillRequirement);

    bossDistanceSpawn = PlayerConstants::STARTING_BOSS_DISTANCE;
    encounteredBoss = false;
    currentWorld = PlayerConstants::STARTING_WORLD;
    bossSpawnInit = false;
    // With bossSpawnInit just cleared, this takes the first-spawn branch and replaces the starting
    // distance assigned above.
    SetBossDistanceSpawn();

    deathCount = PlayerConstants::STARTING_DEATH_COUNT;
    adsWatched = PlayerConstants::STARTING_ADS_WATCHED;
    bossKills = PlayerConstants::STARTING_BOSS_KILLS;
    killedByBoss = 0;
    bossEncounters = 0;
    killedByEnviroment = 0;
    isDead = false;
}

void GameStats::UpdateBossCoins(int incrementVal) {
    bossCoinsCollected += incrementVal;
    // The meter stops at its maximum: at 9 of 10, adding 3 gives 10.
    meterVal = std::min(meterVal + static_cast<float>(incrementVal), maxMeterVal);
    if (bossCoinsCollected >= bossCoinKillRequirement) {
        eng::Log::Info("GAME STATS : BOSS DEFEATED");
        // Cleared before the raise, so listeners already see zero. Coins beyond the requirement
        // are dropped, not carried over, while meterVal stays full until ResetMeterValues.
        bossCoinsCollected = 0;
        if (eventManager)
            eventManager->RaiseGameEvent(EventConstants::PLAYER_CHARGE_METER_FILLED);
        else
            eng::Log::Error("ERROR: GameStats " + name() + " has no eventManager");
    }
}

// Moves to the next background set and wraps to 1, not 0: with four sets the order runs 1, 2, 3,
// 1.
void GameStats::IncrementCurrentWorld() {
    if (!worldData) {
        eng::Log::Error("ERROR: GameStats " + name() + " has no worldData; the world stays " +
                        std::to_string(currentWorld));
        return;
    }
    const int lastWorld = static_cast<int>(worldData->BackgroundSets.size()) - 1;
    currentWorld += 1;
    if (currentWorld > lastWorld) currentWorld = 1;
}

// Draws a new value on every call. Besides scaling the spawn distance it supplies the divisor for
// later spawns and the factor for the coin requirement.
float GameStats::BossSpawnMultiplier(float min, float max) const {
    return eng::Random::Range(min, max);
}

// Returns true only for the call that starts the death; while isDead is set, further calls return
// false without counting or raising.
bool GameStats::TryKill() {
    if (isDead) return false;
    // The flag and the count are updated before the raise, so listeners find the death already
    // recorded.
    SetIsDead();
    IncrementDeathCount();
    if (eventManager)
        eventManager->RaiseGameEvent(EventConstants::DEATH_START_EVENT_NAME);
    else
        eng::Log::Error("ERROR: GameStats " + name() + " has no eventManager");
    return true;
}

void GameStats::SetBossDistanceSpawn() {
    const PersistentStats& ps = persistentStats ? *persistentStats : DefaultPersistentStats();
    const float dist = static_cast<float>(distance);
    if (!bossSpawnInit) {
        eng::Log::Info("------------------------INIT BOSS SPAWN DISTANCE");
        // The first spawn lies 3 to 3.25 times the base distance ahead: a base of 100 at distance
        // 0 gives 300 to 325.
        bossDistanceSpawn = ps.GetBaseBossSpawnDistance() * BossSpawnMultiplier(3.0f, 3.25f) + dist;
        bossSpawnInit = true;
        return;
    }
    // Later spawns build on the previous one. With 1000 before, an increment of 200, a distance of
    // 1150 and a divisor of 1.15, the result is 1000 + 200 + 1000 + 100 = 2300.
    bossDistanceSpawn = bossDistanceSpawn +
                        (ps.GetBossSpawnIncrement() + (dist / BossSpawnMultiplier(1.15f, 1.35f) + 100.0f));
    char line[96];
    eng::Log::Info(
        LineWithFloat(line, "------------------------INCREMENTING BOSS SPAWN DISTANCE ", bossDistanceSpawn));
}

// A factor of 1.25 in world 2 gives 2.5 and so 2; a factor of 1.5 in world 1 gives 1.5 and also 2.
// World 0 adds nothing.
int GameStats::BossCoinKillIncrement(float factor, int world) {
    // nearbyint in the default rounding mode sends exact halves to the even neighbour.
    return static_cast<int>(std::nearbyint(factor * static_cast<float>(world)));
}

void GameStats::SetBossCoinKillAmount() {
    bossCoinKillRequirement += BossCoinKillIncrement(BossSpawnMultiplier(1.0f, 1.5f), currentWorld);
    // Must follow each change of the requirement, or the bar would fill at a different coin count
    // from the one UpdateBossCoins tests.
    maxMeterVal = static_cast<float>(bossCoinKillRequirement);
}

// Does not advance currentWorld itself. The coin increment uses the world current at the time of
// the call, so calling IncrementCurrentWorld before or after gives different requirements.
void GameStats::TryWorldChange() {
    SetBossDistanceSpawn();
    SetBossCoinKillAmount();
    encounteredBoss = false;
}

int GameStats::CalculateScore() const {
    // Wraps like the 32-bit sum it is, rather than overflowing signed arithmetic.
    const uint32_t score = static_cast<uint32_t>(coinsCollected) * PlayerConstants::COINS_SCORE_VALUE +
                           static_cast<uint32_t>(distance) * PlayerConstants::DISTANCE_SCORE_VALUE +
                           static_cast<uint32_t>(bossKills) * PlayerConstants::BOSSES_KILLED_SCORE_VALUE;
    return static_cast<int>(score);
}

void GameStats::UpdatePersistentStats() {
    if (!persistentStats) {
        eng::Log::Error("ERROR: GameStats " + name() +
                        " has no persistentStats; the run's coins are not added");
        return;
    }
    // coinsCollected is not cleared here, so a second call in the same run hands over the same
    // coins again.
    persistentStats->UpdateCoins(coinsCollected);
}

void GameStats::SubmitRunResults() {
    if (!persistentStats) {
        eng::Log::Error("ERROR: GameStats " + name() +
                        " has no persistentStats; the run's results are not kept");
        return;
    }
    // The values are told apart by position alone: score, distance, coins, boss kills. Keep this
    // order in step with SetScoreVariables.
    const int results[4] = {CalculateScore(), distance, coinsCollected, bossKills};
    persistentStats->SetScoreVariables(results);
}

float GameStats::MeterFill() const {
    // Written as a negated comparison so that NaN is caught along with zero and negative maximums,
    // before the division.
    if (!(maxMeterVal > 0.0f)) return 0.0f;
    return std::min(meterVal / maxMeterVal, 1.0f);
}

void GameStats::ResetMeterValues() {
    meterVal = 0.0f;
    // Added to the total before the next line clears the count; swapped, the coins would be lost.
    bossCoinsTotal += bossCoinsCollected;
    bossCoinsCollected = 0;
}

namespace {
// "-", up to ten digits, "m".
using DistanceChars = char[16];

// Pads to at least four digits: 7 becomes "0007m", -42 becomes "-0042m" and 12345 stays "12345m".
// The view points into out and has no terminating zero.
std::string_view FormatDistance(int distance, DistanceChars& out) {
    // Magnitude through unsigned so the lowest int is shown too; the sign goes before the padding.
    const unsigned magnitude =
        distance < 0 ? 0u - static_cast<unsigned>(distance) : static_cast<unsigned>(distance);
    // Ten digits are enough for a 32-bit magnitude, so the conversion cannot run out of room and
    // its error code is not checked.
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    const auto count = static_cast<size_t>(end - digits);
    size_t n = 0;
    if (distance < 0) out[n++] = '-';
    for (size_t pad = count; pad < 4; ++pad) out[n++] = '0';
    for (size_t i = 0; i < count; ++i) out[n++] = digits[i];
    out[n++] = 'm';
    return {out, n};
}

// Labels are refreshed every frame of a run, while the metre changes a few times a second.
void ShowDistance(eng::Text* label, int distance) {
    DistanceChars chars;
    const std::string_view text = FormatDistance(distance, chars);
    // Comparing first means an unchanged distance costs no SetText call.
    if (label->GetText() != text) label->SetText(text);
}
}  // namespace

// Returns an owning string, so unlike the view from FormatDistance it outlives the local buffer.
std::string GameStats::ConvertDistanceToString(int distance) {
    DistanceChars chars;
    return std::string(FormatDistance(distance, chars));
}

void GameStats::UpdateCoinText(eng::Text* coinsText) {
    if (coinsText) coinsText->SetNumber(coinsCollected);
}

void GameStats::UpdateDistanceText(eng::Text* distText) {
    if (distText) ShowDistance(distText, distance);
}

void GameStats::UpdateHiScoreText(eng::Text* hiScoreText) {
    // Without persistentStats the label shows "0000m".
    if (hiScoreText) ShowDistance(hiScoreText, persistentStats ? persistentStats->GetBestDistance() : 0);
}

void GameStats::UpdateMeterBar(eng::Image* meterBar, bool tweenFill) {
    if (!meterBar) return;
    // Taken from the current meterVal, so call this after UpdateBossCoins to show newly collected
    // coins.
    const float fill = MeterFill();
    if (tweenFill)
        meterBar->TweenFill(fill, kMeterFillTime);
    else
        meterBar->SetFillAmount(fill);
}

void GameStats::ResetMeterBar(eng::Image* meterBar) {
    // The values drop to zero at once, even without a bar; the image then drains over
    // kMeterResetTime, so it lags behind MeterFill meanwhile.
    ResetMeterValues();
    if (meterBar) meterBar->TweenFill(0.0f, kMeterResetTime);
}

void GameStats::TweenCoinText(eng::GameObject* coinsText) {
    if (!coinsText) {
        eng::Log::Error("ERROR: GameStats.TweenCoinText was given no label");
        return;
    }
    // Remembered for the second half of the pulse, because ResetTweenCoinText takes no argument.
    coinsTransform = coinsText;
    // Grows the label to 1.15 and, once that ends, shrinks it back to 1. The callback captures
    // this, so the asset must still exist when the tween completes.
    eng::Tween::Scale(coinsText->transform(), kCoinTextScale, kCoinTextTime).OnComplete([this] {
        ResetTweenCoinText();
    });
}

void GameStats::ResetTweenCoinText() {
    if (coinsTransform) eng::Tween::Scale(coinsTransform->transform(), 1.0f, kCoinTextTime);
}

// The registered names are plain strings, separate from the C++ identifiers; renaming a member
// does not rename its entry here.
ENG_REFLECT {
    eng::Reflect<GameStats>("GameStats")
        .Field("persistentStats", &GameStats::persistentStats)
        .Field("eventManager", &GameStats::eventManager)
        .Field("worldData", &GameStats::worldData)
        .Op("ResetStats", &GameStats::ResetStats)
        .Op("UpdateDistance", &GameStats::UpdateDistance)
        .Op("UpdateCoins", &GameStats::UpdateCoins)
        .Op("UpdateBossCoins", &GameStats::UpdateBossCoins)
        .Op("SetIsDead", &GameStats::SetIsDead)
        .Op("IncrementDeathCount", &GameStats::IncrementDeathCount)
        .Op("SetInvincibility", &GameStats::SetInvincibility)
        .Op("SetKilledByBoss", &GameStats::SetKilledByBoss)
        .Op("SetkilledByEnviroment", &GameStats::SetkilledByEnviroment)
        .Op("IncrementBossEncounters", &GameStats::IncrementBossEncounters)
        .Op("IncrementBossKills", &GameStats::IncrementBossKills)
        .Op("IncrementAdsWatched", &GameStats::IncrementAdsWatched)
        .Op("SetBossEncounterCheck", &GameStats::SetBossEncounterCheck)
        .Op("IncrementCurrentWorld", &GameStats::IncrementCurrentWorld)
        .Op("ResetCurrentWorld", &GameStats::ResetCurrentWorld)
        .Op("TryKill", &GameStats::TryKill)
        .Op("SetBossDistanceSpawn", &GameStats::SetBossDistanceSpawn)
        .Op("SetBossCoinKillAmount", &GameStats::SetBossCoinKillAmount)
        .Op("TryWorldChange", &GameStats::TryWorldChange)
        .Op("UpdatePersistentStats", &GameStats::UpdatePersistentStats)
        .Op("SubmitRunResults", &GameStats::SubmitRunResults)
        .Op("ResetMeterValues", &GameStats::ResetMeterValues)
        .Op("TweenCoinText", &GameStats::TweenCoinText)
        .Op("UpdateCoinText", &GameStats::UpdateCoinText)
        .Op("UpdateDistanceText", &GameStats::UpdateDistanceText)
        .Op("UpdateHiScoreText", &GameStats::UpdateHiScoreText)
        .Op("UpdateMeterBar", &GameStats::UpdateMeterBar)
        .Op("ResetMeterBar", &GameStats::ResetMeterBar)
        .Op("ResetTweenCoinText", &GameStats::ResetTweenCoinText)
        // Readers, bindable for completeness; a configured call ignores their value.
        .Op("GetDistance", &GameStats::GetDistance)
        .Op("GetCoins", &GameStats::GetCoins)
        .Op("IsDead", &GameStats::IsDead)
        .Op("GetDeathCount", &GameStats::GetDeathCount)
        .Op("IsInvincible", &GameStats::IsInvincible)
        .Op("KilledByBoss", &GameStats::KilledByBoss)
        .Op("KilledByEnviroment", &GameStats::KilledByEnviroment)
        .Op("GetBossEncounters", &GameStats::GetBossEncounters)
        .Op("GetBossKills", &GameStats::GetBossKills)
        .Op("GetAdsWatched", &GameStats::GetAdsWatched)
        .Op("GetBossEncounterCheck", &GameStats::GetBossEncounterCheck)
        .Op("GetBossSpawnDistance", &GameStats::GetBossSpawnDistance)
        .Op("GetCurrentWorld", &GameStats::GetCurrentWorld)
        .Op("BossSpawnMultiplier", &GameStats::BossSpawnMultiplier)
        .Op("CalculateScore", &GameStats::CalculateScore);
}

}  // namespace game
