/*
 * Holds the stepping shared by the movement sequences: MoveToWayPoint starts a height tween and
 * HasArrived decides whether the move is over. isTweening blocks a second tween until a derived
 * sequence clears it. HasArrived is more than a query, as it kills the tween on arrival and can
 * use up the override.
 */
#include "game/boss/MoveSequence.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/tween/EaseNames.h"
#include "engine/tween/Tween.h"
#include "game/boss/SOBossData.h"
#include "game/core/EventManager.h"
#include "game/scenery/CameraHelper.h"

namespace game {

void MoveSequence::Raise(const char* eventName) {
    if (GameEventManager) GameEventManager->RaiseGameEvent(eventName);
}

float MoveSequence::BossHeight() const {
    return BossData ? BossData->GetBossHeight() : 0.0f;
}

void MoveSequence::MoveToWayPoint(eng::GameObject* object, eng::Vec2 target, float time) {
    // Lets a caller ask again on each frame: while a move is under way the request is dropped.
    if (shouldStop || isTweening || !object) return;
    isTweening = true;
    currentTween = eng::Tween::MoveY(object->transform(), target.y, time).SetEase(ease);
}

bool MoveSequence::HasArrived(float y, float targetY) {
    const float half = BossHeight() * 0.5f;
    eng::Camera* cam = scene() ? eng::Camera::Main(*scene()) : nullptr;
    if (cam) {
        // Half the boss's height keeps its edge, not its centre, inside the view. With the top at
        // 5 and a height of 2, any y from 4 upwards is an arrival, whatever the target.
        if (y >= CameraHelper::GetCameraTopY(cam) - half || y <= CameraHelper::GetCameraBottomY(cam) + half) {
            currentTween.Kill();
            return true;
        }
    }
    // Exact comparison works because callers pass rounded heights: 2.6 and 3.2 both become 3.
    if (y == targetY || waypointOverride) {
        currentTween.Kill();
        waypointOverride = false;
        return true;
    }
    return false;
}

void MoveSequence::PauseTween(bool b) {
    if (b)
        currentTween.Pause();
    else
        currentTween.Play();
}

ENG_REFLECT {
    eng::Reflect<MoveSequence>("MoveSequence")
        .Field("ease", &MoveSequence::ease)
        .Field("GameEventManager", &MoveSequence::GameEventManager)
        .Field("BossData", &MoveSequence::BossData)
        .Op("SetShouldStop", &MoveSequence::SetShouldStop)
        .Op("WaypointArrivalOverrride", &MoveSequence::WaypointArrivalOverrride)
        .Op("ResetSequence", &MoveSequence::ResetSequence)
        .Op("ToggleTweenPause", &MoveSequence::ToggleTweenPause)
        .Op("IsComplete", eng::Overload<bool>(&MoveSequence::IsComplete));
}

}  // namespace game
