#pragma once
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsEvent.h"
#include "engine/core/Component.h"
#include "engine/platform/Stopwatch.h"

namespace eng {
class AnalyticsService;
}

namespace game {

class PersistentStats;
class GameStats;
class WorldData;
class SaveDataManager;

// The player's answer to the consent question, the analytics client's start once they agreed, and the
// run, world and coin events. Every event goes out only while permission is given. It also owns the
// start-up of the save file: it sits on the save manager's object and, when created, loads the record
// into the shared assets and starts the deferred saving.
class AnalyticsManager : public eng::Component {
public:
    // Configured.
    PersistentStats* persistentStats = nullptr;
    GameStats* gameStats = nullptr;
    WorldData* worldData = nullptr;

    // Run time from the game's own clock rather than the wall's (headless runs, which replay exactly).
    bool gameClock = false;

    void Awake() override;
    // The consent check: a stored yes starts the client; no answer yet leaves the question to the prompt.
    void Start() override;
    SaveDataManager* saveManager() const { return saveDataManager; }

    void Initialize();
    bool GetGDPRAsk() const { return gdprAsked; }
    void SetGDPRAsk(bool asked);
    // A yes starts the client; a no (at the prompt or later in the settings) stops it and forgets its queue.
    void SetGDPRPermission(bool permission);
    bool GetGDPRPermission();
    // The settings' switch: gives consent, or takes it back; either way the question counts as answered.
    void ToggleGDPRPermission();
    bool HasGDPRPermission() const { return gdprPermission; }
    void SetDeviceNumber();
    int GetDeviceNumber() const { return deviceNumber; }
    void SetVersionNumber(std::string version) { versionNumber = std::move(version); }
    const std::string& GetGroupCode() const { return groupCode; }
    void SetGroupCode(std::string code);

    void StartRun();
    double RunTime() const;
    void LogDeathTime();
    void LogPlayerRun();
    void LogWorldProgressionStart();
    void LogWorldProgressionComplete();
    void LogWorldProgressionFail();
    void LogMagnetizerPurchase();
    void LogPlayerTotals() {}

    void DesignEvent(const char* eventName, float eventValue);
    void DesignEvent(const char* eventName);
    void ProgressionEvent(eng::ProgressionStatus progressionStatus, const char* progressionTag, int score);
    void ProgressionEvent(eng::ProgressionStatus progressionStatus, const char* progressionTag);

    const std::vector<float>& DeathTimes() const { return deathTimes; }

private:
    void Send(const eng::AnalyticsEvent& event);
    double Now() const;
    void WorldProgression(eng::ProgressionStatus status);

    SaveDataManager* saveDataManager = nullptr;
    eng::AnalyticsService* client = nullptr;
    bool gdprAsked = false;
    bool gdprPermission = false;
    int deviceNumber = 0;
    std::string versionNumber;
    std::string groupCode;
    // The run's stopwatch keeps running through a pause; stopped by the end of the run.
    eng::Stopwatch wallClock;
    double runStart = 0;
    double stoppedAt = -1;  // below 0 while running
    std::vector<float> deathTimes;
};

}  // namespace game
