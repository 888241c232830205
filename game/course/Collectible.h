#pragma once
#include "engine/core/Math.h"
#include "game/course/ICollidable.h"
#include "game/spawning/Poolable.h"

namespace game {

// A good thing on the course: touching it rewards the character, then it shrinks away and switches off.
class Collectible : public Poolable, public ICollidable {
public:
    static constexpr int PLAYER_LAYER = 11;
    static constexpr float kShrinkTime = 0.4f;
    static constexpr float kSwitchOffDelay = 0.5f;

    virtual void Reward() = 0;
    void OnTriggerEnter2D(const eng::Contact2D& contact) override;
    void AnimateIdle() override {}
    void AnimateCollision() override {}
    eng::Vec3 SetNewObjectScale(float scaleFactor) const { return {scaleFactor, scaleFactor, scaleFactor}; }

protected:
    Collectible() = default;
    // A copy placed again before its last collection finished: drop the pending switch-off and shrink.
    void CancelCollection();
};

}  // namespace game
