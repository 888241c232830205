#pragma once
#include "engine/core/Component.h"
#include "game/player/ExponentialCalculator.h"
#include "game/player/Lerper.h"

namespace eng {
class RigidBody2D;
}

namespace game {

// The downward push while the right half is held in the air, in one of three curve modes.
class PlayerVerticaDownMovement : public eng::Component {
public:
    float MaximumForce = 0;
    float ForceMultiplier = 0;
    bool LinearSmooth = false;
    bool LinearFast = false;
    bool Exponential = false;
    float TimeToMaxVelocity = 1;
    float DropMultiplier = 0;
    float MaxDownVelocity = 0;  // negative: the fastest fall the fast mode allows
    float X = 0, A = 0, B = 0, XIncrement = 0, ExponentialDivider = 1, TimeToIncrease = 1;

    void Start() override;
    // Deactivation stops the growth sequence; the flags must not claim it still runs.
    void OnDisable() override { MoveDownReset(); }

    void MoveDown();
    void MoveDownReset();

    float targetForceValue() const { return targetForce; }
    bool sequenceRunning() const { return isSequenceRunning; }

private:
    eng::Sequence GrowForce();
    void Init();
    bool Ready();
    void MoveDownExponential();
    void MoveDownSmooth();
    void MoveDownFast();

    eng::RigidBody2D* rigid = nullptr;
    ExponentialCalculator exponentialCalculator;
    Lerper lerper;
    bool isSequenceRunning = false;
    eng::SequenceHandle runningSequence;
    float targetForce = 0;
    bool ready_ = false;
};

}  // namespace game
