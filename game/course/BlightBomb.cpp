#include "game/course/BlightBomb.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/GameStats.h"
#include "game/progress/BlightPowerupData.h"

namespace game {

void BlightBomb::StartBlight() {
    powerupTime = blightData ? static_cast<float>(blightData->GetBlightDuration()) : 0.0f;
    eng::Log::Info("BLIGHT : duration " + std::to_string(powerupTime));
    Invoke("KillPlayer", powerupTime);
}

void BlightBomb::KillPlayer() {
    if (!gameStats) {
        eng::Log::Error("ERROR: BlightBomb has no game stats");
        return;
    }
    gameStats->TryKill();
}

void BlightBomb::CancelBlight() {
    // KillPlayer is the only call this component schedules.
    CancelInvoke();
}

ENG_REFLECT {
    eng::Reflect<BlightBomb>("BlightBomb")
        .Field("gameStats", &BlightBomb::gameStats)
        .Field("blightData", &BlightBomb::blightData)
        .Op("StartBlight", &BlightBomb::StartBlight)
        .Op("KillPlayer", &BlightBomb::KillPlayer)
        .Op("CancelBlight", &BlightBomb::CancelBlight);
}

}  // namespace game
