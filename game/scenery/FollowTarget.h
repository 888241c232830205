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
    // How far the object may fall behind its place on each axis before the frame's follow puts it back
    // there (0: not at all). A wide trigger that only has to lie under the view, such as the pit below
    // the course, then moves a few times a second rather than every frame.
    eng::Vec2 slack;

    void OnEnable() override;
    void LateUpdate() override;
    // Moves onto the target now, whatever the slack. False (and one log line, once) when there is no
    // target.
    bool Snap();

private:
    bool MoveOnto(bool withSlack);
    bool warned_ = false;
};

}  // namespace game
