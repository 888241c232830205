#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace game {

// Keeps this object on another object's position (plus an offset) after each frame's updates, for
// effects that must stay on the character but live in their own part of the scene. The depth is
// this object's own, so it keeps drawing in front of or behind the target as configured.
class FollowTarget : public eng::Component {
public:
    // Configured.
    eng::Ref<eng::GameObject> target;
    eng::Vec2 offset;

    void OnEnable() override;
    void LateUpdate() override;
    // Moves onto the target now. False (and one log line, once) when there is no target.
    bool Snap();

private:
    bool warned_ = false;
};

}  // namespace game
