#pragma once
#include "engine/core/Component.h"
#include "game/player/ExponentialCalculator.h"
#include "game/player/Lerper.h"

namespace eng {
class RigidBody2D;
}

namespace game {

// The forward speed: rises from MinVelocity to MaxVelocity on a linear ramp or in exponential steps.
class PlayerHorizontalMovement : public eng::Component {
public:
    float MaxVelocity = 0;
    float MinVelocity = 0;
    bool Linear = false;
    bool Exponential = false;
    float TimeToMaxVelocity = 1;
    float X = 0, A = 0, B = 0, XIncrement = 0, ExponentialDivider = 1;
    // Also changed by the distance tracker.
    float TimeToIncrease = 1;

    void Start() override;
    // Deactivation stops the growth sequence; the flags must not claim it still runs.
    void OnDisable() override { HorizontalMovementReset(); }

    void MoveHorizontal();
    void CapVelocity();
    void ResetHorizontalCurve() { exponentialCalculator.ResetX(); }
    void HorizontalMovementReset();

    float targetVelocityValue() const { return targetVelocity; }
    bool sequenceRunning() const { return isSequenceRunning; }

private:
    eng::Sequence GrowVelocity();
    void Init();
    bool Ready();

    eng::RigidBody2D* rigid = nullptr;
    Lerper lerperHorizontal;
    ExponentialCalculator exponentialCalculator;
    bool isSequenceRunning = false;
    eng::SequenceHandle runningSequence;
    float targetVelocity = 0;
    bool ready_ = false;
};

}  // namespace game
