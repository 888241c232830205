/*
 * Puts the boss's shared state back to its starting values on each enable and registers the
 * asset's sample field and four of its setters by name.
 */
#include "game/boss/SOBossData.h"

#include "engine/data/Reflect.h"

namespace game {

void SOBossData::OnEnable() {
    bossHeight = 0;
    handPosition = {};
    chestPosition = {};
    targetAnimation = AnimationType::Throw;
    animationComplete = false;
    isActive = false;
}

// The hand and chest anchors are not registered here; code sets them through their setters.
ENG_REFLECT {
    eng::Reflect<SOBossData>("SOBossData")
        .Field("currentBossSample", &SOBossData::currentBossSample)
        .Op("SetIsActive", &SOBossData::SetIsActive)
        .Op("SetAnimationComplete", &SOBossData::SetAnimationComplete)
        .Op("SetTargetAnimation", &SOBossData::SetTargetAnimation)
        .Op("SetBossHeight", &SOBossData::SetBossHeight);
}

}  // namespace game
