/*
 * Schedules a death and reports how long remains. StartBlight notes the end as a point in game
 * time, so TimeLeft is a subtraction and needs no update each frame. KillPlayer passes the death
 * to GameStats; CancelBlight drops both the call and the count.
 */
#include "game/course/BlightBomb.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "game/core/GameStats.h"
#include "game/progress/BlightPowerupData.h"

namespace game {

void BlightBomb::StartBlight() {
    // Without data the delay is 0.
    powerupTime = blightData ? static_cast<float>(blightData->GetBlightDuration()) : 0.0f;
    eng::Log::Info("BLIGHT : duration " + std::to_string(powerupTime));
    Invoke("KillPlayer", powerupTime);
    endsAt_ = eng::Time::time() + powerupTime;
    counting_ = true;
}

float BlightBomb::TimeLeft() const {
    if (!counting_) return 0;
    const float left = static_cast<float>(endsAt_ - eng::Time::time());
    return left > 0 ? left : 0;
}

void BlightBomb::KillPlayer() {
    // Cleared before the check below, so the count ends even when there are no stats.
    counting_ = false;
    if (!gameStats) {
        eng::Log::Error("ERROR: BlightBomb has no game stats");
        return;
    }
    // TryKill acts only on a run not dead yet, so a late blight adds no second death.
    gameStats->TryKill();
}

void BlightBomb::CancelBlight() {
    // KillPlayer is the only call this component schedules.
    CancelInvoke();
    counting_ = false;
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
