#pragma once

namespace game {

// A course piece that reacts when something enters its trigger area.
class ICollidable {
public:
    virtual ~ICollidable() = default;
    virtual void AnimateIdle() = 0;
    virtual void AnimateCollision() = 0;
};

}  // namespace game
