/*
 * Gives boss shots their launch and their deadly hit. Fire shows the sprite, starts the particles
 * and sound, then sets the shot moving; Damage ends the run through the shared statistics and the
 * death event.
 */
#include "game/boss/BossProjectile.h"

#include <cstdio>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/EventConstants.h"
#include "game/core/GameStats.h"

namespace game {

void BossProjectile::Fire() {
    // Found on first need and kept, so later shots skip the search.
    if (!spriteRenderer) spriteRenderer = gameObject()->GetComponent<eng::SpriteRenderer>();
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
    if (ProjectileParticalEffect) ProjectileParticalEffect->Play();
    TriggerAudio();
    MoveProjectile();
}

void BossProjectile::TriggerAudio() {
    Raise(EventConstants::PLAY_SFX_EVENT_NAME, gameObject()->layer());
}

void BossProjectile::Damage() {
    if (!Stats) {
        eng::Log::Error("ERROR: " + GetName() + " has no run statistics; the hit cannot end the run.");
        return;
    }
    // Two shots landing together cost one death: the first sets the dead state and the second
    // stops here, before the count and the event.
    if (Stats->IsDead()) return;
    char line[160];
    std::snprintf(line, sizeof line, "BOSS PROJECTILE : %.*s hit the character",
                  static_cast<int>(GetName().size()), GetName().data());
    eng::Log::Info(line);
    Stats->SetIsDead();
    Stats->IncrementDeathCount();
    Raise(EventConstants::DEATH_START_EVENT_NAME);
}

ENG_REFLECT {
    eng::Reflect<BossProjectile, Projectile>("BossProjectile")
        .Field("BossData", &BossProjectile::BossData)
        .Field("AnimationStyle", &BossProjectile::AnimationStyle);
}

}  // namespace game
