/*
 * Runs the floor's cycle of collapse and return. Update counts down to the next collapse roll and,
 * while the floor is down, to its return; each attempt that passes its checks starts a timed
 * sequence. A sequence warns through the camera and an event, waits, then hands the floor to
 * tweens that run on their own. So a full stop has to end the sequence and both tweens, as
 * ResetFloorPosition does through StopMoving.
 */
#include "game/scenery/FlooringParallaxController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Tween.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameStats.h"
#include "game/scenery/Game_Camera_Controller.h"

namespace game {

namespace {
// The camera's warning shake: long, strong and not fading, so the player feels it coming.
constexpr float kCameraShakeSeconds = 4;
constexpr float kCameraShakeStrength = 1;
// The floor's own shake while it moves.
constexpr float kFloorShakeStrength = 0.5f;
// Vibrato and randomness are lower here than in the camera's own shakes, which use 25 or 35 and 45
// or 60.
constexpr int kFloorShakeVibrato = 4;
constexpr float kFloorShakeRandomness = 25;
}  // namespace

void FlooringParallaxController::Start() {
    ParallaxController::Start();
    // The configured fields are themselves the counters, so their first values are kept here for
    // each later restart of the countdown.
    startShakeTimeInterval = shakeTimeInterval;
    startResurrectTimer = resurrectTimer;
    if (!stats) eng::Log::Error("ERROR: FlooringParallaxController has no stats; the floor never collapses.");
}

void FlooringParallaxController::Update() {
    // While collapsing is switched off both countdowns stand still, and they go on from the same
    // values when it is switched on again.
    if (!canCollapse) return;
    const float dt = eng::Time::deltaTime();
    shakeTimeInterval -= dt;
    if (shakeTimeInterval <= 0) TryCollapse();
    if (collapsed) {
        resurrectTimer -= dt;
        if (resurrectTimer <= 0) TryResurrection();
    }
}

bool FlooringParallaxController::GetCollapseRoll() const {
    // The chance is a percentage compared with a random draw, so 100 succeeds on every roll.
    return collapseChance >= eng::Random::Range(0, 100);
}

bool FlooringParallaxController::WorldAllowsCollapse() const {
    // No collapse starts during a boss encounter, with a world number of 1 or lower, or without
    // stats.
    return stats && !stats->GetBossEncounterCheck() && stats->GetCurrentWorld() > 1;
}

void FlooringParallaxController::TryCollapse() {
    // The countdown restarts before the checks, so a failed attempt waits a full interval instead
    // of trying again on the next frame.
    shakeTimeInterval = startShakeTimeInterval;
    const bool rolled = GetCollapseRoll();
    if (!rolled || !canCollapse || collapsed || !WorldAllowsCollapse()) return;
    eng::Log::Info("FLOOR : collapsing");
    BeginCollapseSequence();
}

void FlooringParallaxController::TryResurrection() {
    resurrectTimer = startResurrectTimer;
    // A boss encounter does not hold back the return, unlike the collapse: a floor that fell
    // before the boss can still come back.
    if (!canCollapse || !collapsed || !stats || stats->GetCurrentWorld() <= 1) return;
    eng::Log::Info("FLOOR : coming back");
    BeginResurrectionSequence();
}

void FlooringParallaxController::BeginCollapseSequence() {
    StartMove(true);
    // The flag changes at the decision, not when the floor moves. With the default times the floor
    // starts to sink 6 seconds later and rests after 16, while the attempt to return comes 30
    // seconds after the decision.
    collapsed = true;
}

void FlooringParallaxController::BeginResurrectionSequence() {
    StartMove(false);
    collapsed = false;
}

// One sequence at a time: a new one takes over, and the floor goes on as it was until the new one moves it.
void FlooringParallaxController::StartMove(bool collapse) {
    StopSequence(sequence);
    sequence = StartSequence(collapse ? CollapseSequence() : ResurrectionSequence());
}

void FlooringParallaxController::StopMoving() {
    StopSequence(sequence);
    // The floor stops wherever it is, since this kill does not complete the move;
    // ResetFloorPosition then puts it in place.
    floorTween.Kill();
    shakeTween.Kill(true);  // the rig back at rest
}

eng::Sequence FlooringParallaxController::CollapseSequence() {
    co_await eng::WaitSeconds{warningDelay};
    Warn(EventConstants::GROUND_COLLAPSE_START_EVENT_NAME);
    // The camera's warning shake lasts 4 seconds and the default delay is 3, so the last second of
    // the warning overlaps the start of the sinking.
    co_await eng::WaitSeconds{sinkDelay};
    MoveFloor(collapsedY, sinkTime);
    // The wait covers the floor's shake, not its whole move: by default the sequence ends after 5
    // seconds while the tween goes on sinking for 5 more.
    co_await eng::WaitSeconds{floorShakeTime};
    co_await eng::NextFrame{};
}

eng::Sequence FlooringParallaxController::ResurrectionSequence() {
    co_await eng::WaitSeconds{warningDelay};
    Warn(EventConstants::GROUND_RESURRECT_START_EVENT_NAME);
    co_await eng::WaitSeconds{sinkDelay};
    // The way back aims at YPosition, the same height ResetFloorPosition restores, from wherever
    // the floor is by then.
    MoveFloor(YPosition, riseTime);
    co_await eng::WaitSeconds{floorShakeTime};
}

void FlooringParallaxController::Warn(const char* eventName) {
    if (gcc)
        gcc->ShakeCamera(kCameraShakeSeconds, kCameraShakeStrength, false);
    else
        eng::Log::Error("ERROR: FlooringParallaxController has no gcc; the camera does not shake.");
    // The event goes out even when there is no camera controller to shake.
    RaiseEvent(eventName);
}

void FlooringParallaxController::MoveFloor(float toY, float seconds) {
    // The old move is dropped where it stands, so the new one starts from the floor's present
    // height. The old shake is completed instead, so the rig is at rest before the next shake
    // takes its starting point.
    floorTween.Kill();
    shakeTween.Kill(true);
    if (eng::Transform* rig = ShakeTransform())
        shakeTween = eng::Tween::ShakePosition(*rig, floorShakeTime, kFloorShakeStrength, kFloorShakeVibrato,
                                               kFloorShakeRandomness, false, true);
    floorTween = eng::Tween::MoveLocalY(transform(), toY, seconds);
}

void FlooringParallaxController::RaiseEvent(const char* eventName) {
    if (eventManager)
        eventManager->RaiseGameEvent(eventName);
    else
        eng::Log::Error("ERROR: FlooringParallaxController has no eventManager.");
}

eng::Transform* FlooringParallaxController::ShakeTransform() {
    // The configured target comes first, then the parent, and the floor's own transform only when
    // it has no parent.
    if (ShakeTarget) return &ShakeTarget->transform();
    return transform().parent() ? transform().parent() : &transform();
}

void FlooringParallaxController::ResetFloorPosition() {
    StopMoving();
    collapsed = false;
    // Both countdowns start afresh as well, so a restarted run does not inherit a roll or a return
    // that was nearly due.
    shakeTimeInterval = startShakeTimeInterval;
    resurrectTimer = startResurrectTimer;
    eng::Transform& t = transform();
    t.SetLocalPosition({0, YPosition, t.localPosition().z});
}

ENG_REFLECT {
    using F = FlooringParallaxController;
    eng::Reflect<F, ParallaxController>("FlooringParallaxController")
        .Field("eventManager", &F::eventManager)
        .Field("stats", &F::stats)
        .Field("shakeTimeInterval", &F::shakeTimeInterval, eng::NumberRange::Duration())
        .Field("collapseChance", &F::collapseChance, eng::NumberRange::Between(0, 100))
        .Field("collapsed", &F::collapsed)
        .Field("resurrectTimer", &F::resurrectTimer, eng::NumberRange::Duration())
        .Field("gcc", &F::gcc)
        .Field("ShakeTarget", &F::ShakeTarget)
        .Field("warningDelay", &F::warningDelay, eng::NumberRange::Duration())
        .Field("sinkDelay", &F::sinkDelay, eng::NumberRange::Duration())
        .Field("floorShakeTime", &F::floorShakeTime, eng::NumberRange::Duration())
        .Field("collapsedY", &F::collapsedY)
        .Field("sinkTime", &F::sinkTime, eng::NumberRange::Duration())
        .Field("riseTime", &F::riseTime, eng::NumberRange::Duration())
        .Op("TryCollapse", &F::TryCollapse)
        .Op("TryResurrection", &F::TryResurrection)
        .Op("BeginCollapseSequence", &F::BeginCollapseSequence)
        .Op("BeginResurrectionSequence", &F::BeginResurrectionSequence)
        .Op("ResetFloorPosition", &F::ResetFloorPosition)
        .Op("SetCanCollapsedState", &F::SetCanCollapsedState);
}

}  // namespace game
