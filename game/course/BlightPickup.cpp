/*
 * Turns a collected pickup into a blight start event, then switches its object off.
 */
#include "game/course/BlightPickup.h"

#include "engine/core/GameObject.h"
#include "game/core/EventConstants.h"
#include "engine/data/Reflect.h"

namespace game {

void BlightPickup::Reward() {
    Raise(EventConstants::BLIGHT_START_EVENT_NAME);
    gameObject()->SetActive(false);
}

ENG_REFLECT {
    eng::Reflect<BlightPickup, Powerup>("BlightPickup");
}

}  // namespace game
