/*
 * Lifts the body while the up input is held and damps its climb after release. MoveUp runs once
 * per physics step and adds a fixed force, a part that the GrowForce sequence raises at intervals,
 * and extra lift against a fall. MoveUpReset ends that sequence and drops the grown part, while
 * LevelVerticalForce works from the current speed alone and needs no hold before it.
 */
#include "game/player/PlayerVerticalUpMovement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics.h"

namespace game {

void PlayerVerticalUpMovement::Start() {
    Init();
}

// Also reached from a call that comes before the first frame.
void PlayerVerticalUpMovement::Init() {
    // Marks the lookup as done even when it fails, so the error is not logged on every step.
    ready_ = true;
    rigid = gameObject()->GetComponent<eng::RigidBody2D>();
    if (!rigid)
        eng::Log::Error("ERROR: PlayerVerticalUpMovement on " + gameObject()->name() +
                        " has no RigidBody2D.");
    exponentialCalculator = ExponentialCalculator(X, A, B, ExponentialDivider);
}

bool PlayerVerticalUpMovement::Ready() {
    if (!ready_) Init();
    return rigid != nullptr;
}

void PlayerVerticalUpMovement::MoveUp() {
    if (!Ready()) return;
    if (!isSequenceRunning) {
        // GrowForce reads this flag before its first wait, so it must be set before the sequence
        // starts.
        isSequenceRunning = true;
        runningSequence = StartSequence(GrowForce());
    }
    float vy = rigid->velocity().y;
    forceCompensation = vy < 0 ? std::fabs(vy) * BelowZeroMultiplier : 0.0f;
    // InitialForce acts from the first step, before targetForce has grown. With InitialForce 10,
    // targetForce 5, vy = -4 and BelowZeroMultiplier 2 the sum is 10 + 5 + 8 = 23, and a step of
    // 0.02 with ForceMultiplier 100 makes it 46.
    float up = InitialForce + targetForce + forceCompensation;
    rigid->AddForce(eng::Vec2{0, up} * eng::Time::fixedDeltaTime() * ForceMultiplier);
}

void PlayerVerticalUpMovement::MoveUpReset() {
    // The early return makes repeated calls cheap, as PlayerMovement resets on every step without
    // the up input.
    if (!isSequenceRunning) return;
    StopSequence(runningSequence);
    targetForce = 0;
    isSequenceRunning = false;
    exponentialCalculator.ResetX();
}

void PlayerVerticalUpMovement::LevelVerticalForce() {
    if (!Ready()) return;
    float vy = rigid->velocity().y;
    // A body that is level or falling gets no counterforce, which would otherwise act as lift. For
    // vy = 3 and LevelingMultiplier 2 the force is -6 * 0.02 * 100 = -12.
    if (vy <= 0) return;
    counterForce = {0, -vy * LevelingMultiplier};
    // Fixed factor: levelling is tuned apart from the boost's multiplier.
    rigid->AddForce(counterForce * eng::Time::fixedDeltaTime() * 100.0f);
}

eng::Sequence PlayerVerticalUpMovement::GrowForce() {
    if (isSequenceRunning) exponentialCalculator.IncrementX(XIncrement);
    for (;;) {
        co_await eng::WaitSeconds{TimeToIncrease};
        // The force changes in steps, once per TimeToIncrease, and holds its value for the physics
        // steps in between.
        targetForce = exponentialCalculator.ExponetialForce();
        if (!isSequenceRunning) co_return;
        exponentialCalculator.IncrementX(XIncrement);
    }
}

ENG_REFLECT {
    eng::Reflect<PlayerVerticalUpMovement>("PlayerVerticalUpMovement")
        .Field("InitialForce", &PlayerVerticalUpMovement::InitialForce)
        .Field("ForceMultiplier", &PlayerVerticalUpMovement::ForceMultiplier)
        .Field("BelowZeroMultiplier", &PlayerVerticalUpMovement::BelowZeroMultiplier)
        .Field("LevelingMultiplier", &PlayerVerticalUpMovement::LevelingMultiplier)
        .Field("X", &PlayerVerticalUpMovement::X)
        .Field("A", &PlayerVerticalUpMovement::A)
        .Field("B", &PlayerVerticalUpMovement::B)
        .Field("XIncrement", &PlayerVerticalUpMovement::XIncrement)
        .Field("ExponentialDivider", &PlayerVerticalUpMovement::ExponentialDivider)
        .Field("TimeToIncrease", &PlayerVerticalUpMovement::TimeToIncrease, eng::NumberRange::Duration())
        .Op("MoveUp", &PlayerVerticalUpMovement::MoveUp)
        .Op("MoveUpReset", &PlayerVerticalUpMovement::MoveUpReset)
        .Op("LevelVerticalForce", &PlayerVerticalUpMovement::LevelVerticalForce);
}

}  // namespace game
