#pragma once
#include "engine/core/Component.h"
#include "game/player/ExponentialCalculator.h"

namespace eng {
class RigidBody2D;
}

namespace game {

// The upward boost while the left half is held, growing the longer it is held, and the levelling
// force that damps upward speed once it is let go.
class PlayerVerticalUpMovement : public eng::Component {
public:
    float InitialForce = 0;
    float ForceMultiplier = 0;
    float BelowZeroMultiplier = 0;
    float LevelingMultiplier = 0;
    float X = 0, A = 0, B = 0, XIncrement = 0, ExponentialDivider = 1, TimeToIncrease = 1;

    void Start() override;
    // Deactivation stops the growth sequence; the flags must not claim it still runs.
    void OnDisable() override { MoveUpReset(); }

    void MoveUp();
    void MoveUpReset();
    void LevelVerticalForce();

    float targetForceValue() const { return targetForce; }
    bool sequenceRunning() const { return isSequenceRunning; }

private:
    eng::Sequence GrowForce();
    void Init();
    bool Ready();

    eng::RigidBody2D* rigid = nullptr;
    ExponentialCalculator exponentialCalculator;
    bool isSequenceRunning = false;
    eng::SequenceHandle runningSequence;
    float targetForce = 0;
    float forceCompensation = 0;
    eng::Vec2 counterForce;
    bool ready_ = false;
};

}  // namespace game
