/*
 * Keeps the player's consent answer and turns deaths, run ends, world changes and coin movements
 * into analytics events. Awake fetches the analytics client and loads the save record; Start then
 * reads the stored answer, and later answers come in through the setters. Every event passes
 * through Send, which drops it unless permission is on at that moment. Run times come from two
 * marks on one clock, runStart and stoppedAt, so StartRun has to be called at the beginning of
 * each run.
 */
#include "game/analytics/AnalyticsManager.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/analytics/AnalyticsService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "game/core/GameStats.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenery/WorldData.h"

namespace game {

namespace {
// Past this number the vector still grows, at the price of an allocation.
constexpr size_t kDeathTimesReserved = 1024;  // a session's deaths, so logging one allocates nothing
}

// Leaves saveDataManager null when the object has none; the other methods check for that and go on
// with the in-memory values alone.
void AnalyticsManager::Awake() {
    client = &gameObject()->scene()->Service<eng::AnalyticsService>();
    deathTimes.reserve(kDeathTimesReserved);
    saveDataManager = gameObject()->GetComponent<SaveDataManager>();
    if (!saveDataManager) {
        eng::Log::Error("ERROR : AnalyticsManager - no SaveDataManager on its object");
        return;
    }
    saveDataManager->SaveDataManagerInit();
    if (!gameStats) eng::Log::Error("ERROR : AnalyticsManager - gameStats is null");
    if (!persistentStats) eng::Log::Error("ERROR : AnalyticsManager - persistentStats is null");
    saveDataManager->LoadCoins();
    saveDataManager->LoadBestDistance();
    saveDataManager->LoadUnlockedPowerups();
    saveDataManager->LoadItemStats();
    StartSequence(saveDataManager->SaveOnEndOfFrame());
    // A run time asked for before the first StartRun counts from here.
    runStart = Now();
}

void AnalyticsManager::Start() {
    if (!saveDataManager) return;
    gdprAsked = saveDataManager->GetGDRPAsked();
    if (gdprAsked) {
        // Called for its effects, not its result: a stored yes starts the client and draws the
        // device number.
        GetGDPRPermission();
        return;
    }
    gdprPermission = false;
    eng::Log::Info("ANALYTICS MANAGER : NO GDRP PERMISSION REQUEST");
}

void AnalyticsManager::Initialize() {
    if (client) client->Start();
}

void AnalyticsManager::SetGDPRAsk(bool asked) {
    gdprAsked = asked;
    if (saveDataManager) saveDataManager->SetGDPRAsked(asked);
}

// Sets the field, then the save record, then the client. It does not ask for a save; callers do
// that with ShouldSave.
void AnalyticsManager::SetGDPRPermission(bool permission) {
    // Worked out before the next line overwrites the old answer; true only when a yes turns into a
    // no.
    const bool withdrawn = gdprPermission && !permission;
    gdprPermission = permission;
    if (saveDataManager) saveDataManager->SetGDPRPermission(permission);
    if (permission) {
        eng::Log::Info("ANALYTICS MANAGER : INIT SET ANALYTICS : GDPR-P = True");
        Initialize();
        SetDeviceNumber();
    } else if (client && (withdrawn || client->started())) {
        // The started() test also catches a client that VorpelAnalytics started from the stored
        // flag, without a yes through this object.
        client->Withdraw();
        eng::Log::Info("ANALYTICS MANAGER : consent withdrawn; nothing more is sent and the queue is gone");
    }
}

// More than a getter: it overwrites the field from the save record (no save manager counts as a
// no), and each yes starts the client and draws a new device number. HasGDPRPermission reads the
// answer without these effects.
bool AnalyticsManager::GetGDPRPermission() {
    gdprPermission = saveDataManager && saveDataManager->GetGDPRPermission();
    if (gdprPermission) {
        Initialize();
        SetDeviceNumber();
    }
    return gdprPermission;
}

// Flips the in-memory answer, so the first press after an unanswered question gives consent.
void AnalyticsManager::ToggleGDPRPermission() {
    SetGDPRAsk(true);
    SetGDPRPermission(!gdprPermission);
    if (saveDataManager) saveDataManager->ShouldSave();
}

// Multiplies milliseconds, seconds and minutes: 250 ms into second 20 of minute 10 gives 250 * 20
// * 10 = 50000. The result is 0 when one part is 0, and the largest stays far below the int limit.
void AnalyticsManager::SetDeviceNumber() {
    // Each part of the local clock read on its own, as the number has always been drawn.
    const auto now = std::chrono::system_clock::now();
    const int millisecond = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int number = millisecond * local.tm_sec * local.tm_min;
    if (saveDataManager) {
        saveDataManager->SetDeviceNumber(number);
        // Read back so that the field matches whatever the save manager now holds.
        deviceNumber = saveDataManager->GetDeviceNumber();
    } else {
        deviceNumber = number;
    }
}

void AnalyticsManager::SetGroupCode(std::string code) {
    // Copied, because the parameter itself is moved into the save below.
    groupCode = code;
    if (saveDataManager) saveDataManager->SetGroupCode(std::move(code));
}

// Seconds on the chosen clock. The two clocks need not share a starting point, so a change of
// gameClock calls for a new StartRun before RunTime means anything.
double AnalyticsManager::Now() const {
    return gameClock ? static_cast<double>(eng::Time::unscaledTime()) : wallClock.ElapsedSeconds();
}

// Resets only the clock marks; the death times stay, as they belong to the session.
void AnalyticsManager::StartRun() {
    runStart = Now();
    stoppedAt = -1;
}

// Grows while stoppedAt is negative and stands still afterwards: a run started at 12 and stopped
// at 47 gives 35 however late it is asked.
double AnalyticsManager::RunTime() const {
    return (stoppedAt >= 0 ? stoppedAt : Now()) - runStart;
}

// The one gate for consent. An event refused here is dropped, not kept for a later yes.
void AnalyticsManager::Send(const eng::AnalyticsEvent& event) {
    if (gdprPermission && client) client->Record(event);
}

void AnalyticsManager::DesignEvent(const char* eventName, float eventValue) {
    Send(eng::AnalyticsEvent::Design(eventName, eventValue));
}

void AnalyticsManager::DesignEvent(const char* eventName) {
    Send(eng::AnalyticsEvent::Design(eventName));
}

void AnalyticsManager::ProgressionEvent(eng::ProgressionStatus progressionStatus, const char* progressionTag,
                                        int score) {
    Send(eng::AnalyticsEvent::Progression(progressionStatus, progressionTag, score));
}

void AnalyticsManager::ProgressionEvent(eng::ProgressionStatus progressionStatus,
                                        const char* progressionTag) {
    Send(eng::AnalyticsEvent::Progression(progressionStatus, progressionTag));
}

// The time is stored with or without consent; only the event is held back. The number in the name
// is the count after adding, so the session's first death is "Stats:Run:Death 1", and it runs on
// across runs.
void AnalyticsManager::LogDeathTime() {
    const float time = static_cast<float>(RunTime());
    deathTimes.push_back(time);
    char name[48];
    std::snprintf(name, sizeof name, "Stats:Run:Death %zu", deathTimes.size());
    DesignEvent(name, time);
}

void AnalyticsManager::LogPlayerRun() {
    eng::Log::Info("LOGGING : end of run");
    // The run's end counts as a death too and adds its own entry to deathTimes.
    LogDeathTime();
    // Stands in when no statistics are configured, so the same set of events still goes out.
    const GameStats empty;
    const GameStats& s = gameStats ? *gameStats : empty;
    const float coins = static_cast<float>(s.GetCoins());
    DesignEvent("Run:End:Distance", static_cast<float>(s.GetDistance()));
    DesignEvent("Run:End:Coinscollected", coins);
    DesignEvent("Run:End:BossKills", static_cast<float>(s.GetBossKills()));
    DesignEvent("Run:End:BossEncounters", static_cast<float>(s.GetBossEncounters()));
    DesignEvent("Run:End:Deaths", static_cast<float>(s.GetDeathCount()));
    DesignEvent("Run:End:AdsWatched", static_cast<float>(s.GetAdsWatched()));
    DesignEvent("Run:End:Time", static_cast<float>(RunTime()));
    DesignEvent("Run:End:KilledByBoss", static_cast<float>(s.KilledByBoss()));
    DesignEvent("Run:End:KilledByEnviroment", static_cast<float>(s.KilledByEnviroment()));
    // The coins go out again as currency gained, the counterpart of the spending in
    // LogMagnetizerPurchase.
    Send(eng::AnalyticsEvent::Resource(eng::ResourceFlow::Source, "Coin", coins, "PickUp", "Coin001"));
    // From here RunTime is frozen, until StartRun clears the mark.
    stoppedAt = Now();
}

// Tags the event with the current world, or "World 0" when no world data is configured.
void AnalyticsManager::WorldProgression(eng::ProgressionStatus status) {
    char tag[32];
    std::snprintf(tag, sizeof tag, "World %d", worldData ? worldData->GetCurrentWorld() : 0);
    ProgressionEvent(status, tag);
}

void AnalyticsManager::LogWorldProgressionStart() {
    WorldProgression(eng::ProgressionStatus::Start);
}

// Reports nothing while the current world is below 2; at 2 it sends "World 2".
void AnalyticsManager::LogWorldProgressionComplete() {
    if (worldData && worldData->GetCurrentWorld() >= 2) WorldProgression(eng::ProgressionStatus::Complete);
}

void AnalyticsManager::LogWorldProgressionFail() {
    WorldProgression(eng::ProgressionStatus::Fail);
}

// Reports the cost the save record holds at the time of the call, so its order relative to a
// change of that cost matters. With no save manager the event still goes out, with a cost of 0.
void AnalyticsManager::LogMagnetizerPurchase() {
    const float cost = saveDataManager ? static_cast<float>(saveDataManager->Current().MagnetizerCost) : 0.0f;
    Send(eng::AnalyticsEvent::Resource(eng::ResourceFlow::Sink, "Coin", cost, "MagnetizerUpgrade", "MagUp"));
}

// The quoted names are separate from the C++ ones, as "WorldData" for worldData shows, so renaming
// a member does not rename its entry.
ENG_REFLECT {
    eng::Reflect<AnalyticsManager>("AnalyticsManager")
        .Field("persistentStats", &AnalyticsManager::persistentStats)
        .Field("gameStats", &AnalyticsManager::gameStats)
        .Field("WorldData", &AnalyticsManager::worldData)
        .Op("Initialize", &AnalyticsManager::Initialize)
        .Op("SetGDPRAsk", &AnalyticsManager::SetGDPRAsk)
        .Op("SetGDPRPermission", &AnalyticsManager::SetGDPRPermission)
        .Op("ToggleGDPRPermission", &AnalyticsManager::ToggleGDPRPermission)
        .Op("HasGDPRPermission", &AnalyticsManager::HasGDPRPermission)
        .Op("StartRun", &AnalyticsManager::StartRun)
        .Op("LogDeathTime", &AnalyticsManager::LogDeathTime)
        .Op("LogPlayerRun", &AnalyticsManager::LogPlayerRun)
        .Op("LogWorldProgressionStart", &AnalyticsManager::LogWorldProgressionStart)
        .Op("LogWorldProgressionComplete", &AnalyticsManager::LogWorldProgressionComplete)
        .Op("LogWorldProgressionFail", &AnalyticsManager::LogWorldProgressionFail)
        .Op("LogMagnetizerPurchase", &AnalyticsManager::LogMagnetizerPurchase)
        .Op("LogPlayerTotals", &AnalyticsManager::LogPlayerTotals);
}

}  // namespace game
