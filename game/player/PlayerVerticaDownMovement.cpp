/*
 * Pushes the body down while PlayerMovement reports the down input in the air. MoveDown runs once
 * per physics step and passes to one of three modes. The exponential mode reads targetForce, which
 * the GrowForce sequence raises at intervals beside the physics steps, the smooth mode ramps its
 * force through the lerper, and the fast mode pushes steadily up to a speed limit. MoveDownReset
 * ends the sequence and returns its curve to the start.
 */
#include "game/player/PlayerVerticaDownMovement.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics.h"

namespace game {

void PlayerVerticaDownMovement::Start() {
    Init();
}

// Also reached from a call that comes before the first frame.
void PlayerVerticaDownMovement::Init() {
    // Set even when no body is found, so Ready() does not repeat the lookup and the error on every
    // step.
    ready_ = true;
    rigid = gameObject()->GetComponent<eng::RigidBody2D>();
    if (!rigid)
        eng::Log::Error("ERROR: PlayerVerticaDownMovement on " + gameObject()->name() +
                        " has no RigidBody2D.");
    exponentialCalculator = ExponentialCalculator(X, A, B, ExponentialDivider);
}

bool PlayerVerticaDownMovement::Ready() {
    if (!ready_) Init();
    return rigid != nullptr;
}

void PlayerVerticaDownMovement::MoveDown() {
    if (!Ready()) return;
    // If several modes are ticked the first in this order wins, and with none ticked there is no
    // push.
    if (Exponential)
        MoveDownExponential();
    else if (LinearSmooth)
        MoveDownSmooth();
    else if (LinearFast)
        MoveDownFast();
}

void PlayerVerticaDownMovement::MoveDownExponential() {
    if (!isSequenceRunning) {
        // Set before the start because GrowForce reads the flag ahead of its first wait.
        isSequenceRunning = true;
        runningSequence = StartSequence(GrowForce());
    }
    // targetForce stays 0 until the first TimeToIncrease has passed, so a hold begins without a
    // push. Later, targetForce 10, a step of 0.02 and ForceMultiplier 100 give a force of -20.
    eng::Vec2 force = eng::Vec2{0, -targetForce} * eng::Time::fixedDeltaTime() * ForceMultiplier;
    char line[64];
    int n = std::snprintf(line, sizeof line, "(%.2f, %.2f)", static_cast<double>(force.x),
                          static_cast<double>(force.y));
    eng::Log::Info(std::string_view(line, n > 0 ? static_cast<size_t>(n) : 0));
    rigid->AddForce(force);
}

void PlayerVerticaDownMovement::MoveDownSmooth() {
    float a = lerper.LerpFloat(0, -MaximumForce, TimeToMaxVelocity);
    float vy = rigid->velocity().y;
    // The speed term strengthens the push in a fall and weakens it in a climb. With a = -10 and
    // DropMultiplier 0.5, vy = -4 gives -12 and vy = 4 gives -8, before scaling.
    rigid->AddForce(eng::Vec2{0, a + vy * DropMultiplier} * eng::Time::fixedDeltaTime() * ForceMultiplier);
}

void PlayerVerticaDownMovement::MoveDownFast() {
    eng::Vec2 v = rigid->velocity();
    // Both values are negative in a fall, so <= means at least as fast as the limit: with a limit
    // of -10, a speed of -12 is set back to -10 and no force is added.
    if (v.y <= MaxDownVelocity) {
        rigid->SetVelocity({v.x, MaxDownVelocity});
        return;
    }
    rigid->AddForce(eng::Vec2{0, -(MaximumForce * DropMultiplier)} * eng::Time::fixedDeltaTime() *
                    ForceMultiplier);
}

// Does nothing unless an exponential hold is under way, so PlayerMovement can call it on each step
// without the down input.
void PlayerVerticaDownMovement::MoveDownReset() {
    // The smooth mode's ramp is left alone: letting go does not restart it.
    if (!isSequenceRunning) return;
    StopSequence(runningSequence);
    targetForce = 0;
    isSequenceRunning = false;
    exponentialCalculator.ResetX();
}

eng::Sequence PlayerVerticaDownMovement::GrowForce() {
    // The curve moves on once before the first wait, so the first force is already one increment
    // past the start.
    if (isSequenceRunning) exponentialCalculator.IncrementX(XIncrement);
    for (;;) {
        co_await eng::WaitSeconds{TimeToIncrease};
        targetForce = exponentialCalculator.ExponetialForce();
        if (!isSequenceRunning) co_return;
        exponentialCalculator.IncrementX(XIncrement);
    }
}

ENG_REFLECT {
    eng::Reflect<PlayerVerticaDownMovement>("PlayerVerticaDownMovement")
        .Field("MaximumForce", &PlayerVerticaDownMovement::MaximumForce)
        .Field("ForceMultiplier", &PlayerVerticaDownMovement::ForceMultiplier)
        .Field("LinearSmooth", &PlayerVerticaDownMovement::LinearSmooth)
        .Field("LinearFast", &PlayerVerticaDownMovement::LinearFast)
        .Field("Exponential", &PlayerVerticaDownMovement::Exponential)
        .Field("TimeToMaxVelocity", &PlayerVerticaDownMovement::TimeToMaxVelocity,
               eng::NumberRange::Duration())
        .Field("DropMultiplier", &PlayerVerticaDownMovement::DropMultiplier)
        .Field("MaxDownVelocity", &PlayerVerticaDownMovement::MaxDownVelocity)
        .Field("X", &PlayerVerticaDownMovement::X)
        .Field("A", &PlayerVerticaDownMovement::A)
        .Field("B", &PlayerVerticaDownMovement::B)
        .Field("XIncrement", &PlayerVerticaDownMovement::XIncrement)
        .Field("ExponentialDivider", &PlayerVerticaDownMovement::ExponentialDivider)
        .Field("TimeToIncrease", &PlayerVerticaDownMovement::TimeToIncrease, eng::NumberRange::Duration())
        .Op("MoveDown", &PlayerVerticaDownMovement::MoveDown)
        .Op("MoveDownReset", &PlayerVerticaDownMovement::MoveDownReset);
}

}  // namespace game
