#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class BlightBomb;

// Shows the blight's dread on the character while its count runs: the sprite on this object throbs,
// faster and stronger as the death nears.
class BlightDreadLook : public eng::Component {
public:
    // Configured.
    eng::Ref<BlightBomb> blight;
    float slowBeat = 2.0f;  // throbs a second at the start of the count
    float fastBeat = 7.0f;  // ... and at its end
    float startAlpha = 0.45f;

    void Awake() override;
    void LateUpdate() override;

private:
    eng::SpriteRenderer* renderer_ = nullptr;
    float phase_ = 0;
};

}  // namespace game
