/*
 * Turns a blight's remaining time into the opacity and size of a sprite. Awake finds the renderer,
 * without which LateUpdate does nothing; LateUpdate derives the nearness of death, then the
 * throb's speed and strength from it.
 */
#include "game/course/BlightDreadLook.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/course/BlightBomb.h"

namespace game {

void BlightDreadLook::Awake() {
    renderer_ = gameObject()->GetComponent<eng::SpriteRenderer>();
    if (!renderer_)
        eng::Log::Error("ERROR: BlightDreadLook on '" + gameObject()->name() +
                        "' needs a SpriteRenderer on its object; the dread is not shown.");
}

void BlightDreadLook::LateUpdate() {
    if (!renderer_) return;
    const BlightBomb* b = blight;
    if (!b || !b->IsCounting()) {
        renderer_->color.a = 0;  // not drawn
        phase_ = 0;
        return;
    }
    // Runs from 0 at the start to 1 at death: 2.5 of 10 seconds left gives 0.75. A zero duration
    // counts as 1 and avoids the division.
    const float near = 1.0f - eng::math::Clamp01(b->duration() > 0 ? b->TimeLeft() / b->duration() : 0.0f);
    const float beat = slowBeat + (fastBeat - slowBeat) * near;
    // Adding up small steps keeps the throb smooth while the beat changes; fmod keeps the phase
    // below 1.
    phase_ = std::fmod(phase_ + eng::Time::deltaTime() * beat, 1.0f);
    // Phase 0 gives 0, phase 0.5 gives 1, and the wrap at 1 meets 0 without a jump.
    const float throb = 0.5f * (1.0f - std::cos(2.0f * eng::math::kPi * phase_));
    const float peak = startAlpha + (1.0f - startAlpha) * near;
    // With the default startAlpha and near at 0.75, peak is 0.8625 and alpha swings between about
    // 0.47 and 0.86.
    renderer_->color.a = peak * (0.55f + 0.45f * throb);
    const float scale = 1.0f + 0.08f * throb;
    transform().SetLocalScale({scale, scale, 1});
}

ENG_REFLECT {
    eng::Reflect<BlightDreadLook>("BlightDreadLook")
        .Field("blight", &BlightDreadLook::blight)
        .Field("slowBeat", &BlightDreadLook::slowBeat)
        .Field("fastBeat", &BlightDreadLook::fastBeat)
        .Field("startAlpha", &BlightDreadLook::startAlpha);
}

}  // namespace game
