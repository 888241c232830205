#include "game/analytics/AnalyticsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/GameStats.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenery/WorldData.h"

namespace game {

void AnalyticsManager::Awake() {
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
}

ENG_REFLECT {
    eng::Reflect<AnalyticsManager>("AnalyticsManager")
        .Field("persistentStats", &AnalyticsManager::persistentStats)
        .Field("gameStats", &AnalyticsManager::gameStats)
        .Field("WorldData", &AnalyticsManager::worldData);
}

}  // namespace game
