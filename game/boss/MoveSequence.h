#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace eng {
class GameObject;
}

namespace game {

class EventManager;
class SOBossData;

// A way of moving the boss up and down: tweens of its height with one easing, where arrival is
// judged on whole-number heights and at the view's top and bottom edges.
class MoveSequence : public eng::Component {
public:
    // Configured.
    eng::Ease ease = eng::Ease::InOutSine;
    EventManager* GameEventManager = nullptr;
    SOBossData* BossData = nullptr;

    virtual void RunSequence(eng::GameObject* objectToMove) = 0;
    virtual void SwitchCurrentWaypoint(eng::GameObject* objectToMove) = 0;
    virtual void ResetSequence() = 0;

    void MoveToWayPoint(eng::GameObject* object, eng::Vec2 target, float time);
    bool HasArrived(float y, float targetY);
    void PauseTween(bool b);
    void ToggleTweenPause() { currentTween.TogglePause(); }
    void SetShouldStop(bool state) { shouldStop = state; }
    bool IsComplete() const { return sequenceComplete; }
    void IsComplete(bool b) { sequenceComplete = b; }
    void WaypointArrivalOverrride() { waypointOverride = true; }
    bool IsTweening() const { return isTweening; }

    // Whole-number heights, halves to the even neighbour.
    static float Rounded(float y) { return static_cast<float>(eng::math::RoundToInt(y)); }

protected:
    MoveSequence() = default;
    void Raise(const char* eventName);
    float BossHeight() const;

    bool shouldStop = false;
    bool sequenceComplete = false;
    bool isTweening = false;
    eng::TweenHandle currentTween;
    bool waypointOverride = false;
};

}  // namespace game
