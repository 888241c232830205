/*
 * Turns a collected pickup into a barrier start event and then switches its own object off.
 */
#include "game/course/BarrierPickup.h"

#include "engine/core/GameObject.h"
#include "game/core/EventConstants.h"
#include "game/core/GameStats.h"
#include "engine/data/Reflect.h"

namespace game {

bool BarrierPickup::CanSpawn() {
    // Invincibility outlasts the burst, so the grace time blocks spawning too.
    if (Stats && Stats->IsInvincible()) return false;
    return Unlocked();
}

void BarrierPickup::Reward() {
    Raise(EventConstants::BARRIER_START_EVENT_NAME);
    gameObject()->SetActive(false);
}

ENG_REFLECT {
    eng::Reflect<BarrierPickup, Powerup>("BarrierPickup");
}

}  // namespace game
