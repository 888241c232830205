/*
 * Announces the magnet's start when touched and leaves the course at once.
 */
#include "game/course/MagnetizerPickup.h"

#include "engine/core/GameObject.h"
#include "game/core/EventConstants.h"
#include "engine/data/Reflect.h"

namespace game {

void MagnetizerPickup::OnEnable() {
    Powerup::OnEnable();
    // An item not yet unlocked switches itself off on being enabled.
    if (!Unlocked()) gameObject()->SetActive(false);
}

void MagnetizerPickup::Reward() {
    Raise(EventConstants::MAGNETISM_START_EVENT_NAME);
    gameObject()->SetActive(false);
}

ENG_REFLECT {
    eng::Reflect<MagnetizerPickup, Powerup>("MagnetizerPickup");
}

}  // namespace game
