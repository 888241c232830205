#pragma once
#include "game/course/ICollidable.h"
#include "game/spawning/Poolable.h"

namespace eng {
class Animator;
}

namespace game {

// A hazard: touching it ends the run, unless the barrier is up, which the touch then uses up.
class Obstacle : public Poolable, public ICollidable {
public:
    static constexpr int PLAYER_LAYER = 11;

    virtual void Damage();
    void Update() override { AnimateIdle(); }
    virtual void SetRotation();
    virtual float RandomlySelectRotation();
    void OnTriggerEnter2D(const eng::Contact2D& contact) override;
    void AnimateIdle() override {}
    void AnimateCollision() override;

    void OnEnable() override;
    void OnRepool() override;

    eng::Animator* GetAnimator() const { return anim; }

protected:
    Obstacle() = default;
    // Turns about z by `degrees`, relative to the current orientation.
    void TurnBy(float degrees);

    eng::Animator* anim = nullptr;
};

}  // namespace game
