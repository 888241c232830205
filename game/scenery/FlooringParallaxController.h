#pragma once
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/scenery/ParallaxController.h"

namespace game {

class EventManager;
class GameStats;
class Game_Camera_Controller;

// The floor's row of tiles. From the third world on, a roll every few seconds may collapse it: the
// camera shakes, the floor shakes and sinks out of view, and some time later it comes back the same way.
// The floor keeps its own height (ExcludeFromYPos), so the sinking shows; the shake moves `ShakeTarget`
// (the floor's rig, its parent by default) so it never fights the sinking.
class FlooringParallaxController : public ParallaxController {
public:
    // Configured.
    EventManager* eventManager = nullptr;
    GameStats* stats = nullptr;
    float shakeTimeInterval = 10;  // seconds between collapse rolls (counts down)
    int collapseChance = 10;       // percent, 0 to 100
    bool collapsed = false;
    float resurrectTimer = 30;  // seconds from a collapse to the resurrection attempt (counts down)
    eng::Ref<Game_Camera_Controller> gcc;
    eng::Ref<eng::GameObject> ShakeTarget;

    // How the sequences play; the defaults are the game's.
    float warningDelay = 3;    // from the decision to the camera's warning shake
    float sinkDelay = 3;       // from the warning to the floor's own shake and sinking
    float floorShakeTime = 5;  // the floor's shake
    float collapsedY = -15;    // where the sunk floor rests
    float sinkTime = 10;
    float riseTime = 5;

    void Start() override;
    void Update() override;

    void TryCollapse();
    void TryResurrection();
    bool GetCollapseRoll() const;
    void BeginCollapseSequence();
    void BeginResurrectionSequence();
    void ResetFloorPosition();
    void SetCanCollapsedState(bool state) { canCollapse = state; }

    bool CanCollapse() const { return canCollapse; }
    float ShakeTimeLeft() const { return shakeTimeInterval; }
    float ResurrectTimeLeft() const { return resurrectTimer; }

private:
    eng::Sequence CollapseSequence();
    eng::Sequence ResurrectionSequence();
    // The camera's warning shake and the event.
    void Warn(const char* eventName);
    // The floor's shake and its move to `toY` over `seconds`, in place of any move under way.
    void MoveFloor(float toY, float seconds);
    void StartMove(bool collapse);
    void RaiseEvent(const char* eventName);
    void StopMoving();
    eng::Transform* ShakeTransform();
    bool WorldAllowsCollapse() const;

    float startShakeTimeInterval = 10;
    float startResurrectTimer = 30;
    bool canCollapse = false;
    eng::TweenHandle floorTween;
    eng::TweenHandle shakeTween;
    eng::SequenceHandle sequence;
};

}  // namespace game
