/*
 * Raises the movement's speed cap for a limited time and restores it through a delayed EndBoost.
 * The normal cap is remembered in between, so StartBoost may be called again during a boost.
 */
#include "game/course/ForwardBoost.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics.h"
#include "game/core/GameStats.h"
#include "game/player/PlayerHorizontalMovement.h"

namespace game {

void ForwardBoost::StartBoost() {
    if (!movement) {
        eng::Log::Error("ERROR: ForwardBoost has no movement to boost");
        return;
    }
    if (gameStats && gameStats->IsDead()) return;
    // Saved only when no boost is running. With a cap of 10 and a multiplier of 1.6, a second
    // pickup gives 16 again, not 25.6.
    if (!boosting) normalMaxVelocity = movement->MaxVelocity;
    boosting = true;
    movement->MaxVelocity = normalMaxVelocity * speedMultiplier;
    if (auto* body = movement->gameObject()->GetComponent<eng::RigidBody2D>())
        body->SetVelocity({movement->MaxVelocity, body->velocity().y});
    // Drops the earlier EndBoost, so a new pickup restarts the full duration.
    CancelInvoke();
    Invoke("EndBoost", duration);
}

void ForwardBoost::EndBoost() {
    // Without a running boost normalMaxVelocity may be stale or zero and must not be written back.
    if (!boosting) return;
    boosting = false;
    if (movement) movement->MaxVelocity = normalMaxVelocity;
}

ENG_REFLECT {
    eng::Reflect<ForwardBoost>("ForwardBoost")
        .Field("movement", &ForwardBoost::movement)
        .Field("gameStats", &ForwardBoost::gameStats)
        .Field("duration", &ForwardBoost::duration, eng::NumberRange::Duration())
        .Field("speedMultiplier", &ForwardBoost::speedMultiplier)
        .Op("StartBoost", &ForwardBoost::StartBoost)
        .Op("EndBoost", &ForwardBoost::EndBoost);
}

}  // namespace game
