/*
 * Records whether the boss or the course caused a death, going by whether a boss is active when it
 * is called.
 */
#include "game/analytics/DeathCause.h"

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/boss/SOBossData.h"
#include "game/core/GameStats.h"

namespace game {

void DeathCause::RecordDeathCause() {
    if (!gameStats) {
        eng::Log::Error("ERROR : DeathCause - gameStats is null");
        return;
    }
    // Without boss data configured, each death counts as the course's.
    if (bossData && bossData->IsActive())
        gameStats->SetKilledByBoss();
    else
        gameStats->SetkilledByEnviroment();
}

ENG_REFLECT {
    eng::Reflect<DeathCause>("DeathCause")
        .Field("gameStats", &DeathCause::gameStats)
        .Field("bossData", &DeathCause::bossData)
        .Op("RecordDeathCause", &DeathCause::RecordDeathCause);
}

}  // namespace game
