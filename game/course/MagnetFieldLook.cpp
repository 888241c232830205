/*
 * Sizes and fades a sprite each frame from the state of a Magnetizer, which it only reads. Without
 * a running magnet the sprite stays enabled but fully transparent.
 */
#include "game/course/MagnetFieldLook.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/course/Magnetizer.h"

namespace game {

void MagnetFieldLook::Awake() {
    renderer_ = gameObject()->GetComponent<eng::SpriteRenderer>();
    if (!renderer_)
        eng::Log::Error("ERROR: MagnetFieldLook on '" + gameObject()->name() +
                        "' needs a SpriteRenderer on its object; the field is not shown.");
}

void MagnetFieldLook::LateUpdate() {
    if (!renderer_) return;
    const Magnetizer* m = magnet;
    const float radius = m && m->IsRunning() ? m->GetRadius() : 0.0f;
    // Without a sprite a width of 1 is assumed; a width of zero is caught below, before the
    // division.
    const float side = renderer_->sprite ? renderer_->sprite->size.x : 1.0f;
    if (radius <= 0 || side <= 0) {
        renderer_->color.a = 0;  // not drawn
        return;
    }
    // Wrapping at a full turn keeps the phase small without a jump in the sine.
    phase_ = std::fmod(phase_ + eng::Time::deltaTime() * shimmerSpeed, 2.0f * eng::math::kPi);
    // Maps the sine from -1..1 to minAlpha..1: with 0.55, a sine of 0 gives 0.775.
    renderer_->color.a = minAlpha + (1.0f - minAlpha) * 0.5f * (1.0f + std::sin(phase_));
    // A radius of 3 on a sprite 2 wide gives scale 3, so 6 across.
    const float scale = 2.0f * radius / side;
    transform().SetLocalScale({scale, scale, 1});
}

ENG_REFLECT {
    eng::Reflect<MagnetFieldLook>("MagnetFieldLook")
        .Field("magnet", &MagnetFieldLook::magnet)
        .Field("shimmerSpeed", &MagnetFieldLook::shimmerSpeed)
        .Field("minAlpha", &MagnetFieldLook::minAlpha);
}

}  // namespace game
