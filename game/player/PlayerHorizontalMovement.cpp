/*
 * Raises the body's horizontal speed from MinVelocity to MaxVelocity and passes the vertical speed
 * through. MoveHorizontal advances it by one lerp step, so it has to be called repeatedly. In
 * linear mode one lerp covers the whole range; in exponential mode GrowVelocity runs alongside and
 * keeps moving targetVelocity, which the lerp chases. HorizontalMovementReset puts lerp, curve and
 * sequence back for a new run-up.
 */
#include "game/player/PlayerHorizontalMovement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics.h"

namespace game {

namespace {
// Each step's lerp lands this long before the next target is set.
constexpr float kLerpLead = 0.25f;
}  // namespace

void PlayerHorizontalMovement::Start() {
    // Runs Init even if an earlier call already did, so the curve starts over at X.
    Init();
}

// Also reached from a call that comes before the first frame.
void PlayerHorizontalMovement::Init() {
    ready_ = true;
    rigid = gameObject()->GetComponent<eng::RigidBody2D>();
    if (!rigid)
        eng::Log::Error("ERROR: PlayerHorizontalMovement on " + gameObject()->name() +
                        " has no RigidBody2D.");
    exponentialCalculator = ExponentialCalculator(X, A, B, ExponentialDivider);
}

bool PlayerHorizontalMovement::Ready() {
    if (!ready_) Init();
    return rigid != nullptr;
}

void PlayerHorizontalMovement::MoveHorizontal() {
    if (!Ready()) return;
    eng::Vec2 v = rigid->velocity();
    if (v.x >= MaxVelocity) {
        CapVelocity();
        return;
    }
    if (Linear) {
        // The first call fixes start and duration: from 4 to 10 over 3 s, the speed is 6 after 1
        // s. The lerp ends exactly on MaxVelocity, which the cap check above relies on.
        rigid->SetVelocity({lerperHorizontal.LerpFloat(MinVelocity, MaxVelocity, TimeToMaxVelocity), v.y});
    } else if (Exponential) {
        if (!isSequenceRunning) {
            // Set before the sequence starts, since GrowVelocity reads it to step X and to keep
            // looping.
            isSequenceRunning = true;
            rigid->SetVelocity({MinVelocity, v.y});
            v.x = MinVelocity;
            targetVelocity = MinVelocity;
            runningSequence = StartSequence(GrowVelocity());
        }
        // With TimeToIncrease at 0.25 s or less the duration isn't positive, and the lerp returns
        // the target at once.
        if (v.x >= MinVelocity)
            rigid->SetVelocity(
                {lerperHorizontal.LerpFloat(v.x, targetVelocity, TimeToIncrease - kLerpLead), v.y});
    } else {
        CapVelocity();
    }
}

void PlayerHorizontalMovement::CapVelocity() {
    if (!Ready()) return;
    rigid->SetVelocity({MaxVelocity, rigid->velocity().y});
}

// Leaves the body's speed as it is.
void PlayerHorizontalMovement::HorizontalMovementReset() {
    exponentialCalculator.ResetX();
    lerperHorizontal.ResetFloatLerper();
    isSequenceRunning = false;
    StopSequence(runningSequence);
}

eng::Sequence PlayerHorizontalMovement::GrowVelocity() {
    if (isSequenceRunning) exponentialCalculator.IncrementX(XIncrement);
    for (;;) {
        co_await eng::WaitSeconds{TimeToIncrease};
        // Builds on the speed reached, not on the old target. With A * B = 2, X = 0, XIncrement =
        // 1 and a divider of 4, the first step adds 2 / 4 = 0.5, the second 4 / 4 = 1.
        targetVelocity = (rigid ? rigid->velocity().x : 0.0f) + exponentialCalculator.ExponetialForce();
        if (!isSequenceRunning) co_return;
        exponentialCalculator.IncrementX(XIncrement);
    }
}

ENG_REFLECT {
    eng::Reflect<PlayerHorizontalMovement>("PlayerHorizontalMovement")
        .Field("MaxVelocity", &PlayerHorizontalMovement::MaxVelocity, eng::NumberRange::Positive())
        .Field("MinVelocity", &PlayerHorizontalMovement::MinVelocity, eng::NumberRange::NonNegative())
        .Field("Linear", &PlayerHorizontalMovement::Linear)
        .Field("Exponential", &PlayerHorizontalMovement::Exponential)
        .Field("TimeToMaxVelocity", &PlayerHorizontalMovement::TimeToMaxVelocity,
               eng::NumberRange::Duration())
        .Field("X", &PlayerHorizontalMovement::X)
        .Field("A", &PlayerHorizontalMovement::A)
        .Field("B", &PlayerHorizontalMovement::B)
        .Field("XIncrement", &PlayerHorizontalMovement::XIncrement)
        .Field("ExponentialDivider", &PlayerHorizontalMovement::ExponentialDivider)
        .Field("TimeToIncrease", &PlayerHorizontalMovement::TimeToIncrease, eng::NumberRange::Duration())
        .Op("MoveHorizontal", &PlayerHorizontalMovement::MoveHorizontal)
        .Op("CapVelocity", &PlayerHorizontalMovement::CapVelocity)
        .Op("ResetHorizontalCurve", &PlayerHorizontalMovement::ResetHorizontalCurve)
        .Op("HorizontalMovementReset", &PlayerHorizontalMovement::HorizontalMovementReset);
}

}  // namespace game
