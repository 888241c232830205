#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Curve.h"
#include "engine/tween/Ease.h"

namespace eng {

class Scene;

enum class LoopType { Restart = 0, Yoyo = 1 };

// A started tween (see Tween.h): a slot and its generation, so a handle outlived by its tween is harmless.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Scene* scene, uint32_t index, uint32_t generation)
        : scene_(scene), index_(index), generation_(generation) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(const Curve& curve);  // the curve maps 0..1 to 0..1; kept by reference
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
    TweenHandle& SetRealTime(bool real);  // run in real time, ignoring the time scale
    TweenHandle& SetDelay(float seconds);
    TweenHandle& OnComplete(std::function<void()> callback);
    void Pause();
    void Play();
    void TogglePause();
    // Ends the tween where it is; with complete, jumps to the end and calls the completion callback.
    void Kill(bool complete = false);
    bool IsActive() const;
    bool IsPlaying() const;
    explicit operator bool() const { return IsActive(); }

private:
    Scene* scene_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace eng
