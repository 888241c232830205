#pragma once
#include "game/boss/BossProjectile.h"

namespace eng {
class BoxCollider2D;
}

namespace game {

// A beam from the boss's chest: each frame it is laid with its right end on the chest, reaching left
// by its sprite's width, with its collider as wide as the sprite. It ends when its animation says so.
class BossBeam : public BossProjectile {
public:
    void Awake() override;
    void Update() override { RunBeam(); }
    void RunBeam();
    void SetIsComplete() { isComplete = !isComplete; }
    bool IsComplete() const { return isComplete; }
    eng::Vec2 GetTargetPos() const { return targetPos; }

private:
    eng::BoxCollider2D* box = nullptr;
    eng::Vec2 targetPos;
    bool isComplete = false;
};

}  // namespace game
