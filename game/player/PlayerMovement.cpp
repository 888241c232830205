/*
 * Turns the direction found by the PlayerInput base into movement of the body. Each physics step
 * FixedUpdate hands the input to the up and down components, then drives the forward speed, then
 * counts down to the next position broadcast. Start must have found the body and the three
 * movement components, or the step does nothing. A death pauses this loop, clears the curves and
 * either slows the body over several frames in a sequence that ends by raising the death event, or
 * stops the forward speed at once.
 */
#include "game/player/PlayerMovement.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/player/PlayerHorizontalMovement.h"
#include "game/player/PlayerVerticaDownMovement.h"
#include "game/player/PlayerVerticalUpMovement.h"
#include "game/player/SOPlayerData.h"

namespace game {

namespace {
constexpr float kResetDelay = 0.3f;
// Compared with the squared speed, which saves a square root: 1e-10 is the square of 0.00001, so
// the body counts as at rest below that speed.
constexpr float kRestSqrSpeed = 1e-10f;
}  // namespace

void PlayerMovement::Start() {
    eng::GameObject* self = gameObject();
    horizontalMovement = self->GetComponent<PlayerHorizontalMovement>();
    verticalUp = self->GetComponent<PlayerVerticalUpMovement>();
    verticalDown = self->GetComponent<PlayerVerticaDownMovement>();
    rigid = self->GetComponent<eng::RigidBody2D>();
    lerper = Lerper{};
    startPos = transform().position().xy();
    auto* collider = self->GetComponent<eng::Collider2D>();
    // The ground ray starts at the character's position, so this is the part of its length that
    // lies inside the collider. Without a collider only rayCastExtend is left.
    distToGround = collider ? collider->bounds().extents.y : 0.0f;
    // The tick field gives the broadcast period but is also the running countdown, so the period
    // is saved before the first step changes it.
    startTick = tick;
    isPaused = false;
    isDeathActive = false;
    upAudioCalled = downAudioCalled = noneAudioCalled = false;
    if (!Ready())
        eng::Log::Error("ERROR: PlayerMovement on " + self->name() +
                        " needs a RigidBody2D, a collider and the three movement components.");
    // Only logged: each use tests these two pointers, so the character still moves without events
    // or stored data.
    if (!GameEventManager || !PlayerData)
        eng::Log::Error("ERROR: PlayerMovement on " + self->name() +
                        " needs GameEventManager and PlayerData.");
    if (TimeToCompleteDeath <= 0)
        eng::Log::Error("ERROR: PlayerMovement.TimeToCompleteDeath must be above 0.");
    // Written as a negated comparison so that a NaN in either value is reported too.
    if (!(DeathTimeOut >= TimeToCompleteDeath))
        eng::Log::Error("ERROR: PlayerMovement.DeathTimeOut must be at least TimeToCompleteDeath.");
}

bool PlayerMovement::Ready() const {
    return horizontalMovement && verticalUp && verticalDown && rigid;
}

void PlayerMovement::FixedUpdate() {
    // While paused, no input is applied, no forward speed is driven and the broadcast countdown
    // stands still.
    if (isPaused || !Ready()) return;
    MovementVertical();
    horizontalMovement->MoveHorizontal();
    TickCheck();
}

void PlayerMovement::MovementVertical() {
    switch (CurrentInput) {
        case InputDetection::left:
            RunLeftMoveCalls();
            break;
        case InputDetection::right:
            RunRightMoveCalls();
            break;
        case InputDetection::none:
            RunNoMoveCalls();
            break;
    }
}

void PlayerMovement::RunLeftMoveCalls() {
    if (!Ready()) return;
    verticalUp->MoveUp();
    // Resetting the opposite curve on each step means the next press down starts its growth from
    // the beginning.
    verticalDown->MoveDownReset();
    // The flag keeps the sound from being raised again on every physics step of a hold. Clearing
    // the other two lets them be announced when the input changes.
    if (!upAudioCalled) {
        noneAudioCalled = false;
        upAudioCalled = true;
        downAudioCalled = false;
        Announce(PlayerSampleType::MoveUp);
    }
}

void PlayerMovement::RunRightMoveCalls() {
    if (!Ready()) return;
    if (IsGrounded()) {
        // Held down on the ground: nothing to push; the down curve is neither used nor reset.
        if (!noneAudioCalled) {
            noneAudioCalled = true;
            Announce(PlayerSampleType::MoveNone);
        }
    } else {
        verticalDown->MoveDown();
        if (!downAudioCalled) {
            noneAudioCalled = false;
            upAudioCalled = false;
            downAudioCalled = true;
            Announce(PlayerSampleType::MoveDown);
        }
    }
    // Done on the ground as well as in the air, so a boost never resumes from where an earlier
    // hold left it.
    verticalUp->MoveUpReset();
}

void PlayerMovement::RunNoMoveCalls() {
    if (!Ready()) return;
    verticalUp->MoveUpReset();
    // Acts only while the body still rises, so letting go shortens the climb and does not add to a
    // fall.
    verticalUp->LevelVerticalForce();
    verticalDown->MoveDownReset();
    if (!noneAudioCalled) {
        noneAudioCalled = true;
        upAudioCalled = false;
        downAudioCalled = false;
        Announce(PlayerSampleType::MoveNone);
    }
}

bool PlayerMovement::IsGrounded() const {
    eng::Scene* s = scene();
    if (!s) return false;
    eng::Vec2 origin = transform().position().xy();
    // With distToGround 0.5 and rayCastExtend 0.1 the ray reaches 0.6 below the position, so a
    // floor up to 0.1 under the collider still counts as ground.
    return groundProbe.Hits(*s, origin, {0, -1}, distToGround + rayCastExtend, GroundLayer);
}

void PlayerMovement::TickCheck() {
    tick -= eng::Time::fixedDeltaTime();
    if (tick > 0) return;
    Raise(EventConstants::PLAYER_POSITION_BROADCAST_EVENT_NAME);
    if (PlayerData) PlayerData->SetLastKnownPosition(transform().position().xy());
    // Restarts from the full period and drops the overshoot. With a period of 2 and a step of 0.02
    // the broadcast comes about every 2 seconds of unpaused time.
    tick = startTick;
}

void PlayerMovement::Pause() {
    // A toggle, not a setter: a second call resumes. A caller that needs a definite state has to
    // look at isPaused first.
    isPaused = !isPaused;
    if (!isPaused) eng::Log::Info("----------RESUME");
}

void PlayerMovement::ResetMovementToStart() {
    if (!Ready()) return;
    verticalUp->MoveUpReset();
    verticalDown->MoveDownReset();
    horizontalMovement->HorizontalMovementReset();
    // Speed is cleared before the move, so the body does not carry its old motion away from the
    // start point. The position is then written to both the transform and the body, which keeps
    // the two in agreement.
    rigid->SetVelocity({0, 0});
    transform().SetPosition({startPos.x, startPos.y, 0});
    rigid->SetPosition(startPos);
}

void PlayerMovement::DelayResetMovementToStart() {
    StartSequence(DelayReset());
}

eng::Sequence PlayerMovement::DelayReset() {
    co_await eng::WaitSeconds{kResetDelay};
    ResetMovementToStart();
}

// Has no check of its own: both callers test Ready() first. Only the forward curve is reset here,
// and the forward speed is left for the caller to ramp down or set to 0.
void PlayerMovement::StopForces() {
    verticalUp->LevelVerticalForce();
    verticalUp->MoveUpReset();
    horizontalMovement->ResetHorizontalCurve();
    verticalDown->MoveDownReset();
}

void PlayerMovement::DeathMovementOverTime() {
    // Written before the guard, so a repeated call during a death still leaves Death as the
    // current sample.
    if (PlayerData) PlayerData->currentPlayerSample = PlayerSampleType::Death;
    if (isDeathActive || !Ready()) return;
    // Set before the sequence starts, so another call cannot start a second slow-down beside the
    // first.
    isDeathActive = true;
    Pause();
    StopForces();
    lerper.ResetFloatLerper();
    runningSequence = StartSequence(RunPlayerDeath(TimeToCompleteDeath));
}

// The forward speed falls linearly to 0 over `time`; gravity keeps the vertical speed, so a death in
// the air ends once the body has landed and stopped, or at the time-out when it never does.
eng::Sequence PlayerMovement::RunPlayerDeath(float time) {
    // The slow-down gets its full time even with a shorter time-out: DeathTimeOut 0.5 and time 1
    // give 1.
    const float timeOut = std::max(DeathTimeOut, time);
    for (float elapsed = 0;; elapsed += eng::Time::deltaTime()) {
        if (elapsed >= timeOut) {
            eng::Log::Info("PlayerMovement: the death ends without the body at rest after " +
                           std::to_string(timeOut) + " s");
            break;
        }
        eng::Vec2 v = rigid->velocity();
        rigid->SetVelocity({lerper.LerpFloat(v.x, 0, time), v.y});
        // Tests the whole velocity, so a body that has lost its forward speed but is still falling
        // keeps the loop going. One already at rest leaves on the first pass.
        if (rigid->velocity().SqrMagnitude() < kRestSqrSpeed) break;
        co_await eng::NextFrame{};
    }
    co_await eng::NextFrame{};
    isDeathActive = false;
    // State and handle are cleared before the raise, so a listener may start a new death, and one
    // that calls DeathsequenceCancel finds no handle and does not stop the sequence that is
    // calling it. The pause is not lifted here.
    runningSequence = {};
    Raise(EventConstants::DEATH_EVENT_NAME);
}

void PlayerMovement::DeathDeadStop() {
    if (isDeathActive || !Ready()) return;
    isDeathActive = true;
    Pause();
    StopForces();
    // Forward speed goes at once, while the vertical speed is kept so the body can still fall. No
    // sequence runs, so this path raises no death event and isDeathActive stays set until
    // something else clears it.
    rigid->SetVelocity({0, rigid->velocity().y});
}

void PlayerMovement::DeathsequenceCancel() {
    if (runningSequence) StopSequence(runningSequence);
    runningSequence = {};
    // Pause toggles, so calling it on a character that is not paused would halt it. isDeathActive
    // is left as it is, and a new death can start only after that has been cleared, for example by
    // SetDeathActiveState(false).
    if (isPaused) Pause();
}

void PlayerMovement::ResetMoveAudio() {
    Announce(PlayerSampleType::MoveNone);
}

void PlayerMovement::PlayDeathAudio() {
    Announce(PlayerSampleType::Death);
}

// The sample is written before the raise, so the audio component reads the new one.
void PlayerMovement::Announce(PlayerSampleType sample) {
    if (PlayerData) PlayerData->currentPlayerSample = sample;
    if (GameEventManager)
        GameEventManager->RaiseGameEvent(EventConstants::PLAY_SFX_EVENT_NAME, gameObject()->layer());
}

void PlayerMovement::Raise(std::string_view eventName) {
    if (GameEventManager) GameEventManager->RaiseGameEvent(eventName);
}

// The ranges take each field on its own. How DeathTimeOut and TimeToCompleteDeath relate to each
// other is checked in Start.
ENG_REFLECT {
    eng::Reflect<PlayerMovement, PlayerInput>("PlayerMovement")
        .Field("GameEventManager", &PlayerMovement::GameEventManager)
        .Field("PlayerData", &PlayerMovement::PlayerData)
        .Field("GroundLayer", &PlayerMovement::GroundLayer)
        .Field("rayCastExtend", &PlayerMovement::rayCastExtend, eng::NumberRange::NonNegative())
        .Field("TimeToCompleteDeath", &PlayerMovement::TimeToCompleteDeath, eng::NumberRange::Duration())
        .Field("DeathTimeOut", &PlayerMovement::DeathTimeOut, eng::NumberRange::Duration())
        .Field("tick", &PlayerMovement::tick, eng::NumberRange::Duration())
        .Op("MovementVertical", &PlayerMovement::MovementVertical)
        .Op("RunLeftMoveCalls", &PlayerMovement::RunLeftMoveCalls)
        .Op("RunRightMoveCalls", &PlayerMovement::RunRightMoveCalls)
        .Op("RunNoMoveCalls", &PlayerMovement::RunNoMoveCalls)
        .Op("IsGrounded", &PlayerMovement::IsGrounded)
        .Op("TickCheck", &PlayerMovement::TickCheck)
        .Op("Pause", &PlayerMovement::Pause)
        .Op("ResetMovementToStart", &PlayerMovement::ResetMovementToStart)
        .Op("DelayResetMovementToStart", &PlayerMovement::DelayResetMovementToStart)
        .Op("SetDeathActiveState", &PlayerMovement::SetDeathActiveState)
        .Op("DeathMovementOverTime", &PlayerMovement::DeathMovementOverTime)
        .Op("DeathDeadStop", &PlayerMovement::DeathDeadStop)
        .Op("DeathsequenceCancel", &PlayerMovement::DeathsequenceCancel)
        .Op("ResetMoveAudio", &PlayerMovement::ResetMoveAudio)
        .Op("PlayDeathAudio", &PlayerMovement::PlayDeathAudio);
}

}  // namespace game
