/*
 * Starts tweens by filling in records of the scene's TweenService. Each starter finds the pool
 * through the owner object, takes a record from it, stores the target and end value, and returns a
 * handle to the slot. Nothing is animated here: the start value is left unset, and the service
 * reads it when the tween begins. Any failure on the way, such as a missing scene or a full pool,
 * yields an empty handle, so callers can chain settings without checking.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenService.h"

namespace eng {

namespace {

using Kind = TweenService::Kind;

// Looks the service up without creating it, so asking about tweens or killing them does not build
// a pool in a scene that has none.
TweenService* ServiceOf(Scene* scene) {
    return scene ? scene->FindService<TweenService>() : nullptr;
}

// The pool of the owner's scene, made on first use; null (with a line in the log) for an object outside a
// scene.
TweenService* PoolFor(GameObject* owner) {
    if (!owner) {
        Log::Error("ERROR: Tween started without an owner object; ignored.");
        return nullptr;
    }
    if (!owner->scene()) {
        Log::Error("ERROR: Tween on '" + owner->name() + "', which is not in a scene; ignored.");
        return nullptr;
    }
    return &owner->scene()->Service<TweenService>();
}

// Shared start for tweens that act on a Transform, which is stored as a raw pointer; its game
// object becomes the owner, and the service drops the tween when that object goes. On failure
// `out` is left as it was, so the caller returns an empty handle.
TweenService::Record* Begin(Kind kind, Transform& t, float duration, TweenHandle& out) {
    TweenService* pool = PoolFor(t.gameObject());
    if (!pool) return nullptr;
    uint32_t index = 0;
    TweenService::Record* r = pool->Start(kind, t.gameObject(), duration, index);
    if (!r) return nullptr;
    r->transform = &t;
    out = pool->HandleOf(index);
    return r;
}

TweenHandle TransformTween(Kind kind, Transform& t, Vec3 to, float duration) {
    TweenHandle h;
    if (auto* r = Begin(kind, t, duration, h)) r->to = to;
    return h;
}

TweenHandle Shake(Kind kind, Transform& t, float duration, float strength, int vibrato, float randomness,
                  bool snapping, bool fadeOut) {
    // Written as a negation so that a NaN duration is turned away too.
    if (!(duration > 0)) return {};  // a shake of no length does nothing at all
    TweenHandle h;
    if (auto* r = Begin(kind, t, duration, h)) {
        r->strength = strength;
        r->randomness = randomness;
        r->snapping = snapping;
        r->fadeOut = fadeOut;
        // The number of straight moves in the shake: vibrato 10 over 0.5 s gives 5, while over 0.1
        // s it gives 1, which is raised to 2. With a single segment the only target would be the
        // rest position, and the fade in ShakePoint would divide by segments - 1 = 0.
        int segments = math::RoundToInt(static_cast<float>(vibrato) * duration);
        r->segments = segments < 2 ? 2 : segments;
    }
    return h;
}

}  // namespace

// --- starting tweens ------------------------------------------------------------------------------

TweenHandle Tween::Move(Transform& t, Vec3 to, float duration) {
    return TransformTween(Kind::Position, t, to, duration);
}
TweenHandle Tween::MoveLocal(Transform& t, Vec3 to, float duration) {
    return TransformTween(Kind::LocalPosition, t, to, duration);
}
TweenHandle Tween::MoveX(Transform& t, float to, float duration) {
    // Kinds that animate one number keep it in the x component of `from` and `to`, whichever axis
    // it drives. The service's Write puts it into the right place, so MoveY below also fills x.
    return TransformTween(Kind::PositionX, t, {to, 0, 0}, duration);
}
TweenHandle Tween::MoveY(Transform& t, float to, float duration) {
    return TransformTween(Kind::PositionY, t, {to, 0, 0}, duration);
}
TweenHandle Tween::MoveLocalY(Transform& t, float to, float duration) {
    return TransformTween(Kind::LocalPositionY, t, {to, 0, 0}, duration);
}
TweenHandle Tween::Scale(Transform& t, float to, float duration) {
    return TransformTween(Kind::LocalScale, t, {to, to, to}, duration);
}
TweenHandle Tween::ScaleTo(Transform& t, Vec3 to, float duration) {
    return TransformTween(Kind::LocalScale, t, to, duration);
}

TweenHandle Tween::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                                 bool snapping, bool fadeOut) {
    return Shake(Kind::ShakePosition, t, duration, strength, vibrato, randomness, snapping, fadeOut);
}

TweenHandle Tween::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                              bool fadeOut) {
    // Snapping is off for scale: rounding to whole numbers would make a scale near 1 jump between
    // integers.
    return Shake(Kind::ShakeScale, t, duration, strength, vibrato, randomness, false, fadeOut);
}

TweenHandle Tween::OrthoSize(Camera& camera, float to, float duration) {
    TweenService* pool = PoolFor(camera.gameObject());
    if (!pool) return {};
    uint32_t index = 0;
    TweenService::Record* r = pool->Start(Kind::OrthoSize, camera.gameObject(), duration, index);
    if (!r) return {};
    // The camera is stored as a component of its own, so the tween can end when the camera is
    // destroyed while its object lives on.
    r->camera = &camera;
    r->to = {to, 0, 0};
    return pool->HandleOf(index);
}

TweenHandle Tween::To(GameObject* owner, std::function<float()> getter, std::function<void(float)> setter,
                      float to, float duration) {
    // Checked before a record is taken, so a refused call uses up no slot.
    if (!getter || !setter) {
        Log::Error("ERROR: Tween.To needs both a getter and a setter; ignored.");
        return {};
    }
    TweenService* pool = PoolFor(owner);
    if (!pool) return {};
    uint32_t index = 0;
    TweenService::Record* r = pool->Start(Kind::Float, owner, duration, index);
    if (!r) return {};
    // The functions are moved into the record and live there until the service frees the slot.
    // What they capture by pointer must stay valid as long as the owner does.
    r->getFloat = std::move(getter);
    r->setFloat = std::move(setter);
    r->to = {to, 0, 0};
    return pool->HandleOf(index);
}

TweenHandle Tween::To(GameObject* owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                      Vec3 to, float duration) {
    if (!getter || !setter) {
        Log::Error("ERROR: Tween.To needs both a getter and a setter; ignored.");
        return {};
    }
    TweenService* pool = PoolFor(owner);
    if (!pool) return {};
    uint32_t index = 0;
    TweenService::Record* r = pool->Start(Kind::Vector, owner, duration, index);
    if (!r) return {};
    r->getVec = std::move(getter);
    r->setVec = std::move(setter);
    // Unlike the float version, this one uses all three components of `to`.
    r->to = to;
    return pool->HandleOf(index);
}

// Returns the number of tweens killed, and 0 for a null owner or a scene without a pool.
int Tween::Kill(GameObject* owner, bool complete) {
    TweenService* pool = owner ? ServiceOf(owner->scene()) : nullptr;
    return pool ? pool->KillOwned(owner, complete) : 0;
}

void Tween::SetCapacity(Scene& scene, int tweens, int sequences) {
    // This creates the service if needed, so capacity can be set before the first tween starts.
    scene.Service<TweenService>().SetCapacity(tweens, sequences);
}

int Tween::ActiveCount(Scene& scene) {
    const TweenService* pool = scene.FindService<TweenService>();
    return pool ? pool->activeCount() : 0;
}

}  // namespace eng
