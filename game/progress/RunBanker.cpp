#include "game/progress/RunBanker.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/GameStats.h"
#include "game/progress/SaveDataManager.h"

namespace game {

bool RunBanker::BankRun() {
    if (!runOpen) return false;
    if (!gameStats || !saveDataManager) {
        eng::Log::Error("ERROR: RunBanker has no gameStats or saveDataManager; the run is not banked");
        return false;
    }
    runOpen = false;
    gameStats->UpdatePersistentStats();
    gameStats->SubmitRunResults();
    saveDataManager->UpdateTotalCoins();
    saveDataManager->UpdateTotalDistanceRan();
    // The run's own death count: 0 for a run that ended without one.
    saveDataManager->UpdateTotalDeaths();
    saveDataManager->UpdateTotalBossKils();
    saveDataManager->StoreBestRunStats();
    char line[64];  // a death banks the run in its frame: no string is built for the line
    std::snprintf(line, sizeof line, "RUN BANKER : run banked, %d coins", gameStats->GetCoins());
    eng::Log::Info(line);
    return true;
}

void RunBanker::OnApplicationQuit() {
    // The save manager may have had its own quit hook already: write what this bank requested.
    if (BankRun()) saveDataManager->OnApplicationQuit();
}

ENG_REFLECT {
    eng::Reflect<RunBanker>("RunBanker")
        .Field("gameStats", &RunBanker::gameStats)
        .Field("saveDataManager", &RunBanker::saveDataManager)
        .Op("OpenRun", &RunBanker::OpenRun)
        .Op("BankRun", &RunBanker::BankRun)
        .Op("IsRunOpen", &RunBanker::IsRunOpen);
}

}  // namespace game
