#pragma once
#include "engine/core/Component.h"

namespace eng {
class Collider2D;
}

namespace game {

// The character's strike on the boss: after a delay the attack area switches on and grows to a large
// radius, holds, then shrinks and switches off.
class PlayerAttack : public eng::Component {
public:
    // Configured.
    float MaxAttackRadius = 15.0f;
    float AttackDuration = 1.0f;
    float AttackDelay = 0.6f;

    void Start() override;
    void SetColliderState(bool state);
    void BeginAttackSequence();
    void IncreaseAttackRadius();
    void DecreaseAttackRadius();
    bool ColliderOn() const;

private:
    eng::Sequence AttackSequence();
    eng::Collider2D* attackCollider = nullptr;
};

}  // namespace game
