/*
 * Launches a course projectile: it makes the sprite visible, plays the effect and sound, then
 * hands the movement to MoveProjectile. Projectile::OnEnable calls Fire each time a non-boss copy
 * is enabled.
 */
#include "game/course/CourseProjectile.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/EventConstants.h"

namespace game {

void CourseProjectile::Fire() {
    if (!spriteRenderer) spriteRenderer = gameObject()->GetComponent<eng::SpriteRenderer>();
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
    if (ProjectileParticalEffect) ProjectileParticalEffect->Play();
    TriggerAudio();
    MoveProjectile();
}

void CourseProjectile::TriggerAudio() {
    // The launch made while the copies are built at start-up stays silent.
    if (!initialized) return;
    // OnEnable sets initialized only after its first Fire, so sound starts with the second enable.
    Raise(EventConstants::PLAY_SFX_EVENT_NAME, gameObject()->layer());
}

ENG_REFLECT {
    eng::Reflect<CourseProjectile, Projectile>("CourseProjectile");
}

}  // namespace game
