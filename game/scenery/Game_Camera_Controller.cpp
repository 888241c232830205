/*
 * Steers the game camera after its targets, with shakes and an explosion zoom on top. Each frame
 * Update tightens the smoothing, moves towards the targets, clamps the height and then places the
 * sky. Shakes act on the parent object, since the follow rewrites the camera's own local position.
 * The explosion zoom works through the same fields the follow reads, Offset, detachCam and the
 * height limits, so the follow carries out the zoom's movement while tweens change the values.
 */
#include "game/scenery/Game_Camera_Controller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/TimeScaler.h"
#include "game/player/PlayerMovement.h"
#include "game/scenery/CameraHelper.h"

namespace game {

namespace {
// The explosion zoom returns to this size, whatever size the camera has when the component starts.
constexpr float kRunOrthoSize = 6.85f;
constexpr float kSmoothingResetDelay = 0.1f;
// Explosion zoom.
constexpr float kZoomDrag = 15.0f;
constexpr float kZoomSize = 3.5f;
constexpr float kZoomInTime = 0.5f;
constexpr float kZoomOutTime = 0.75f;
// Used with both signs: the height limits open to -10 and 10 during the zoom.
constexpr float kZoomLimit = 10.0f;
constexpr float kLimitTime = 1.0f;
constexpr float kZoomTimeScale = 0.5f;
constexpr float kAfterZoomOut = 0.7f;
constexpr float kAfterDragReset = 0.4f;
}  // namespace

void Game_Camera_Controller::Start() {
    lerp = Lerper{};
    mainCamera = gameObject()->GetComponent<eng::Camera>();
    if (!mainCamera)
        eng::Log::Error("ERROR: Game_Camera_Controller on " + gameObject()->name() + " has no Camera.");
    // The explosion zoom brings Offset to zero and needs this copy to restore it.
    startOffset = Offset;
    startOthroSize = kRunOrthoSize;
}

void Game_Camera_Controller::OnDestroy() {
    // The half-width cache is keyed by address and outlives the camera, so the entry is removed
    // here.
    if (mainCamera) CameraHelper::Forget(mainCamera);
}

void Game_Camera_Controller::Update() {
    // Runs before the check for targets, so the smoothing still tightens and the obstacle event
    // still comes when there is nothing to follow.
    LerpSmoothTimeToTarget();
    if (Targets.empty()) return;
    Move();
    // The clamp corrects what the follow has just set, and the sky comes last so that it uses the
    // frame's final camera position.
    ClampYPos();
    SkyBoxShit();
}

void Game_Camera_Controller::ResetSmoothingTime() {
    SmoothingTime = startSmoothingTime;
    // Clearing the flag also re-arms the obstacle event, which is raised again once the smoothing
    // has come down to its target.
    reachedTarget = false;
}

void Game_Camera_Controller::SetSmoothingTime(float newTime) {
    SmoothingTime = newTime;
    // The new value is temporary: 0.1 seconds later the smoothing goes back to its starting value.
    // The method is given by its text name, so renaming it means changing this string and its Op
    // entry too.
    Invoke("ResetSmoothingTime", kSmoothingResetDelay);
}

void Game_Camera_Controller::LerpSmoothTimeToTarget() {
    // The event belongs to the other branch, so it comes on an update after the one that brings
    // the value down to the target. The flag then keeps it from repeating each frame.
    if (SmoothingTime > targetSmoothingTime) {
        SmoothingTime = lerp.LerpFloat(SmoothingTime, targetSmoothingTime, timeToTargetSmoothTime);
    } else if (!reachedTarget) {
        Raise(EventConstants::START_OBSTACLE_SPAWN_EVENT_NAME);
        reachedTarget = true;
    }
}

eng::Vec3 Game_Camera_Controller::GetCenterPoint() const {
    if (Targets.empty()) return {};
    // A single target gives its own position, depth included; several give the centre of their box
    // with depth 0. That centre is not the average: targets at x 0, 1 and 10 give 5. Move takes
    // only x and y from the result.
    if (Targets.size() == 1) return Targets[0] ? Targets[0]->transform().position() : eng::Vec3{};
    eng::Bounds b = EncapsulateBounds();
    return {b.center.x, b.center.y, 0};
}

eng::Bounds Game_Camera_Controller::EncapsulateBounds() const {
    eng::Bounds b;
    bool first = true;
    for (eng::GameObject* t : Targets) {
        if (!t) continue;
        eng::Vec2 p = t->transform().position().xy();
        // The first target present sets the box, so the origin is not drawn into it. Targets at x
        // 4 and 10 give a centre of 7; a box begun at 0 would give 5.
        if (first) {
            b = {p, {0, 0}};
            first = false;
        } else {
            b.Encapsulate(p);
        }
    }
    return b;
}

// The follow works in the parent's space against the parent at rest, so a shake of the parent adds to
// it: the view is the follow plus the shake, and the follow never steers against the shake.
void Game_Camera_Controller::Move() {
    eng::Transform& self = transform();
    eng::Transform* parent = self.parent();
    // The rest position is frozen while a shake runs. With an unscaled parent at rest at x 0 and
    // shaken to 1, a target at 20 becomes 21 in the world and 20 in local space, the same as
    // without the shake. It is refreshed before the canTarget check, so it stays current while the
    // follow is off.
    if (parent && !shakeTween) parentRest = parent->position();
    eng::Vec3 c = GetCenterPoint();
    eng::Vec3 p = eng::Vec3{c.x, c.y, self.position().z} + Offset;
    if (!canTarget) return;
    // Unless the camera is detached it follows sideways only and aims for height 0.
    eng::Vec3 target{p.x, detachCam ? p.y : 0.0f, p.z};
    // Seen from the resting parent: the target moved by the parent's shake lands where it would at rest.
    eng::Vec3 localTarget =
        parent ? parent->InverseTransformPoint(target + (parent->position() - parentRest)) : target;
    // SmoothDamp carries its speed from frame to frame in velocity, and a smaller SmoothingTime
    // makes the follow tighter.
    self.SetLocalPosition(eng::math::SmoothDamp(self.localPosition(), localTarget, velocity, SmoothingTime,
                                                eng::Time::deltaTime()));
}

void Game_Camera_Controller::ClampYPos() {
    eng::Vec3 p = transform().localPosition();
    // The limits apply to the local height, so a vertical shake of the parent is not cut off by
    // them.
    float y = eng::math::Clamp(p.y, minYLimit, maxYLimit);
    if (y != p.y) transform().SetLocalPosition({p.x, y, p.z});
}

void Game_Camera_Controller::SkyBoxShit() {
    if (!skycont) return;
    eng::Vec3 cam = transform().position();
    // The sky keeps up with the camera in x and depth but stays at height 0, so vertical camera
    // moves show against it.
    skycont->transform().SetPosition({cam.x, 0, cam.z});
}

void Game_Camera_Controller::ResetSkyBoxShit() {
    if (skycont) skycont->transform().SetPosition({0, 0, -10});
}

void Game_Camera_Controller::ShakeCamera() {
    Shake(shakeDuration, shakeIntensity, 25, 45, true);
}

void Game_Camera_Controller::ShakeCamera(float duration, float intensity) {
    Shake(duration, intensity, 35, 60, true);
}

void Game_Camera_Controller::ShakeCamera(float duration, float intensity, bool fadeOut) {
    Shake(duration, intensity, 35, 60, fadeOut);
}

void Game_Camera_Controller::Shake(float duration, float intensity, int vibrato, float randomness,
                                   bool fadeOut) {
    // A duration of zero or less is ignored before anything is touched, so a shake already running
    // goes on.
    if (duration <= 0) return;
    eng::GameObject* parent = gameObject()->parent();
    if (!parent) {
        eng::Log::Error("ERROR: Game_Camera_Controller shakes its parent, and " + gameObject()->name() +
                        " has none.");
        return;
    }
    // A new shake starts from rest, so overlapping shakes cannot walk the parent away.
    if (shakeTween) shakeTween.Kill(true);
    shakeTween = eng::Tween::ShakePosition(parent->transform(), duration, intensity, vibrato, randomness,
                                           false, fadeOut);
}

void Game_Camera_Controller::BeginExplosionZoom() {
    StartSequence(ExplosionZoom());
}

eng::Sequence Game_Camera_Controller::ExplosionZoom() {
    eng::GameObject* self = gameObject();
    auto* player = scene() ? scene()->FindObjectOfType<PlayerMovement>() : nullptr;
    eng::RigidBody2D* body = player ? player->body() : nullptr;
    if (!body) eng::Log::Error("ERROR: Game_Camera_Controller found no player body for the explosion zoom.");

    // The high drag slows the player while the camera closes in, and it is set to 0 again near the
    // end of the sequence.
    if (body) body->SetDrag(kZoomDrag);
    // Detaching lets the follow take the target's height, and the limits must open as well or the
    // clamp would hold the camera back. With Offset going to zero, the view centres on the target.
    detachCam = true;
    if (mainCamera) eng::Tween::OrthoSize(*mainCamera, kZoomSize, kZoomInTime);
    eng::Tween::To(
        self, [this] { return maxYLimit; }, [this](float v) { maxYLimit = v; }, kZoomLimit, kLimitTime);
    eng::Tween::To(
        self, [this] { return minYLimit; }, [this](float v) { minYLimit = v; }, -kZoomLimit, kLimitTime);
    eng::Tween::To(
        self, [this] { return Offset; }, [this](eng::Vec3 v) { Offset = v; }, eng::Vec3{0, 0, 0}, kLimitTime);
    TimeScaler::SetTimeScale(kZoomTimeScale);
    co_await eng::WaitSeconds{kZoomInTime};

    // The attack event waits for the 0.5 seconds of the zoom in, then goes out just before the
    // zoom out begins and time returns to full speed.
    Raise(EventConstants::PLAYER_ATTACK_EVENT_NAME);
    if (mainCamera)
        eng::Tween::OrthoSize(*mainCamera, startOthroSize, kZoomOutTime).SetEase(eng::Ease::OutBack);
    TimeScaler::SetTimeScale(1.0f);
    // Both limits go to 0, not to the values they had before the zoom. Once they meet there, the
    // clamp holds the camera's local height at 0.
    eng::Tween::To(
        self, [this] { return maxYLimit; }, [this](float v) { maxYLimit = v; }, 0.0f, kLimitTime);
    eng::Tween::To(
        self, [this] { return minYLimit; }, [this](float v) { minYLimit = v; }, 0.0f, kLimitTime);
    eng::Tween::To(
        self, [this] { return Offset; }, [this](eng::Vec3 v) { Offset = v; }, startOffset, kLimitTime);
    co_await eng::WaitSeconds{kAfterZoomOut};

    if (body) body->SetDrag(0.0f);
    co_await eng::WaitSeconds{kAfterDragReset};
    // The follow stays detached for 0.7 + 0.4 = 1.1 seconds after the zoom out begins, a little
    // longer than the one second the limits and Offset take to return, so the height is already
    // back when the follow drops it.
    detachCam = false;
}

void Game_Camera_Controller::Raise(std::string_view eventName) {
    if (GameEventManager)
        GameEventManager->RaiseGameEvent(eventName);
    else
        eng::Log::Error("ERROR: Game_Camera_Controller has no GameEventManager.");
}

ENG_REFLECT {
    using C = Game_Camera_Controller;
    eng::Reflect<C>("Game_Camera_Controller")
        .Field("GameEventManager", &C::GameEventManager)
        .Field("Targets", &C::Targets)
        .Field("SmoothingTime", &C::SmoothingTime, eng::NumberRange::Duration())
        .Field("Offset", &C::Offset)
        .Field("targetSmoothingTime", &C::targetSmoothingTime, eng::NumberRange::Duration())
        .Field("timeToTargetSmoothTime", &C::timeToTargetSmoothTime, eng::NumberRange::Duration())
        .Field("startSmoothingTime", &C::startSmoothingTime, eng::NumberRange::Duration())
        .Field("shakeDuration", &C::shakeDuration, eng::NumberRange::Duration())
        .Field("shakeIntensity", &C::shakeIntensity)
        .Field("canTarget", &C::canTarget)
        .Field("detachCam", &C::detachCam)
        .Field("minYLimit", &C::minYLimit)
        .Field("maxYLimit", &C::maxYLimit)
        .Field("skycont", &C::skycont)
        // The title keeps the follow off; the run's start switches it on, which starts its tightening.
        .Op("SetEnabled", &C::SetEnabled)
        .Op("ResetSmoothingTime", &C::ResetSmoothingTime)
        .Op("SetSmoothingTime", &C::SetSmoothingTime)
        .Op("SetTargetState", &C::SetTargetState)
        .Op("SkyBoxShit", &C::SkyBoxShit)
        .Op("ResetSkyBoxShit", &C::ResetSkyBoxShit)
        .Op("ShakeCamera", eng::Overload<>(&C::ShakeCamera))
        .Op("ShakeCamera", eng::Overload<float, float>(&C::ShakeCamera))
        .Op("ShakeCamera", eng::Overload<float, float, bool>(&C::ShakeCamera))
        .Op("SetShakeDuration", &C::SetShakeDuration)
        .Op("SetShakeIntensity", &C::SetShakeIntensity)
        .Op("BeginExplosionZoom", &C::BeginExplosionZoom);
}

}  // namespace game
