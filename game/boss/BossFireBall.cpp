/*
 * Resolves a fire ball's hit on the player layer and ignores contact with other layers.
 */
#include "game/boss/BossFireBall.h"

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "game/core/EventConstants.h"
#include "game/core/GameStats.h"

namespace game {

void BossFireBall::OnTriggerEnter2D(const eng::Contact2D& contact) {
    if (contact.otherLayer != PLAYER_LAYER) return;
    AnimateCollision();
    // Missing statistics count as unprotected; Damage then logs an error and returns. The events
    // below go out either way.
    if (!Stats || !Stats->IsInvincible()) Damage();
    Raise(EventConstants::FIREBALL_COLLISION_EVENT_NAME);
    Raise(EventConstants::PLAY_SFX_EVENT_NAME, gameObject()->layer());
}

ENG_REFLECT {
    eng::Reflect<BossFireBall, BossProjectile>("BossFireBall");
}

}  // namespace game
