/*
 * Runs the collection of a pickup: effect and reward at once, then a timed shrink and switch-off.
 */
#include "game/course/Collectible.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Tween.h"

namespace game {

void Collectible::OnTriggerEnter2D(const eng::Contact2D& contact) {
    // Contacts from other layers leave the pickup in place.
    if (contact.otherLayer != PLAYER_LAYER) return;
    AnimateCollision();
    Reward();
    eng::Tween::Scale(transform(), 0.0f, kShrinkTime);
    // By name, so the most derived switch-off runs.
    Invoke("Deactivate", kSwitchOffDelay);
}

// Powerup::OnEnable calls this before it restores the scale; a shrink still running would pull the
// reused copy back to zero.
void Collectible::CancelCollection() {
    CancelInvoke();
    eng::Tween::Kill(gameObject());
}

ENG_REFLECT {
    eng::Reflect<Collectible, Poolable>("Collectible")
        .Op("Reward", &Collectible::Reward)
        .Op("AnimateIdle", &Collectible::AnimateIdle)
        .Op("AnimateCollision", &Collectible::AnimateCollision);
}

}  // namespace game
