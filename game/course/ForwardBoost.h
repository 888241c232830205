#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class PlayerHorizontalMovement;
class GameStats;

// The forward boost pickup's effect: for a few seconds the character's top speed is raised and it
// jumps to that speed; then the old top speed returns and the normal cap brings the speed back down.
class ForwardBoost : public eng::Component {
public:
    // Configured.
    eng::Ref<PlayerHorizontalMovement> movement;
    GameStats* gameStats = nullptr;
    float duration = 2.5f;
    float speedMultiplier = 1.6f;

    void StartBoost();
    void EndBoost();
    bool IsBoosting() const { return boosting; }

private:
    bool boosting = false;
    float normalMaxVelocity = 0;
};

}  // namespace game
