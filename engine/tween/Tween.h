#pragma once
// Tweens: values animated over time, owned by a target object and ended safely when it goes away.
//
//   eng::TweenHandle h = eng::Tween::Scale(transform(), 1.15f, 0.075f).OnComplete([this] { ... });
//   eng::Tween::Move(transform(), {0, 2, 0}, 1.0f)
//       .SetEase(eng::Ease::OutBack)
//       .SetLoops(-1, eng::LoopType::Yoyo);
//   eng::Tween::To(gameObject(), [this] { return value; }, [this](float v) { value = v; }, 0.0f, 1.5f);
//
// Durations are seconds of game time unless SetRealTime(true). Capacity is fixed up front (1000 by default,
// Tween::SetCapacity to change it); when the pool is full a start logs one error line and returns an empty
// handle. Starting and finishing tweens allocates nothing as long as each getter, setter and completion
// callback captures at most 16 bytes (libstdc++ keeps such std::function targets inline): `[this]` or
// `[this, x]` with a pointer-sized x is fine, a captured std::string is not.
//
// Lifetime: a tween belongs to the object it animates (or the `owner` given to To) and ends without
// calling anything when that object is destroyed. A tween on an inactive object keeps running, as in the
// common tweening libraries: kill it yourself (Tween::Kill(object)) if it must stop with the object.
// Handles carry a generation, so a handle to a tween that has ended is harmless: every call is a no-op.
// A handle must not outlive its scene.
//
// Start values are read when the tween begins (after its delay), on the next tween update. The completion
// callback runs after the final value is written; it may start new tweens and kill others, itself included.
// Shakes move around the start value in x and y only and end exactly on it. `vibrato` is the number of
// direction changes per second (at least two over the whole shake), `randomness` how far, in degrees,
// each change may stray from straight back; fadeOut eases the strength to 0 over the shake. A shake of
// duration 0 does nothing. A shake started over a running shake of the same object rests where that one
// rests, so overlapping shakes never walk the object away. Shakes draw from the tweens' own generator and
// leave the game's shared random numbers alone. Loops: SetLoops(n) plays n cycles in all, -1 forever; Yoyo
// plays every second cycle backwards. Delays are waited once, before the first cycle.
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace eng {

class GameObject;
class Transform;
class Camera;
class Scene;

class Tween {
public:
    static TweenHandle Move(Transform& t, Vec3 to, float duration);
    static TweenHandle MoveLocal(Transform& t, Vec3 to, float duration);
    static TweenHandle MoveX(Transform& t, float to, float duration);
    static TweenHandle MoveY(Transform& t, float to, float duration);
    static TweenHandle MoveLocalY(Transform& t, float to, float duration);
    static TweenHandle Scale(Transform& t, float to, float duration);  // uniform
    static TweenHandle ScaleTo(Transform& t, Vec3 to, float duration);
    static TweenHandle ShakePosition(Transform& t, float duration, float strength, int vibrato = 10,
                                     float randomness = 90, bool snapping = false, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform& t, float duration, float strength, int vibrato = 10,
                                  float randomness = 90, bool fadeOut = true);
    static TweenHandle OrthoSize(Camera& camera, float to, float duration);
    // Generic tweens; `owner` ties the tween's life to an object.
    static TweenHandle To(GameObject* owner, std::function<float()> getter, std::function<void(float)> setter,
                          float to, float duration);
    static TweenHandle To(GameObject* owner, std::function<Vec3()> getter, std::function<void(Vec3)> setter,
                          Vec3 to, float duration);
    // Kills every tween of this object.
    static int Kill(GameObject* owner, bool complete = false);
    static void SetCapacity(Scene& scene, int tweens, int sequences);
    static int ActiveCount(Scene& scene);
};

}  // namespace eng
