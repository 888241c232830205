#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SpriteRenderer;
}

namespace game {

class Magnetizer;

// Shows the magnet's reach around the character: the sprite on this object is drawn while the magnet
// runs, as wide as the circle it pulls coins from, with a slow shimmer.
class MagnetFieldLook : public eng::Component {
public:
    // Configured.
    eng::Ref<Magnetizer> magnet;
    float shimmerSpeed = 3.0f;  // radians of the shimmer a second
    float minAlpha = 0.55f;

    void Awake() override;
    void LateUpdate() override;

private:
    eng::SpriteRenderer* renderer_ = nullptr;
    float phase_ = 0;
};

}  // namespace game
