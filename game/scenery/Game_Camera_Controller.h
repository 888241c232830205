#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "game/player/Lerper.h"

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

namespace game {

class EventManager;

// The run camera: follows its targets to the right with a follow that tightens over the first seconds
// of a run, holds its height at 0 except during the explosion zoom, and shakes through its parent.
class Game_Camera_Controller : public eng::Component {
public:
    EventManager* GameEventManager = nullptr;
    std::vector<eng::Ref<eng::GameObject>> Targets;
    float SmoothingTime = 0.5f;
    eng::Vec3 Offset;
    float targetSmoothingTime = 0.01f;
    float timeToTargetSmoothTime = 3.0f;
    float startSmoothingTime = 0.5f;
    float shakeDuration = 0.0f;
    float shakeIntensity = 0.5f;
    bool canTarget = true;
    bool detachCam = false;
    float minYLimit = 0.0f;
    float maxYLimit = 0.0f;
    eng::Ref<eng::GameObject> skycont;

    void Start() override;
    void OnEnable() override { ResetSmoothingTime(); }
    void OnDestroy() override;
    void Update() override;

    void ResetSmoothingTime();
    void SetSmoothingTime(float newTime);
    void SetTargetState(bool state) { canTarget = state; }
    void SkyBoxShit();
    void ResetSkyBoxShit();
    void ShakeCamera();
    void ShakeCamera(float duration, float intensity);
    void ShakeCamera(float duration, float intensity, bool fadeOut);
    void SetShakeDuration(float duration) { shakeDuration = duration; }
    void SetShakeIntensity(float intensity) { shakeIntensity = intensity; }
    void BeginExplosionZoom();
    eng::Vec3 GetCenterPoint() const;
    eng::Bounds EncapsulateBounds() const;

    void LerpSmoothTimeToTarget();
    void Move();
    void ClampYPos();

    bool reachedTargetState() const { return reachedTarget; }
    eng::Camera* camera() const { return mainCamera; }

private:
    eng::Sequence ExplosionZoom();
    void Shake(float duration, float intensity, int vibrato, float randomness, bool fadeOut);
    void Raise(std::string_view eventName);

    eng::Vec3 startOffset;
    float startOthroSize = 6.85f;
    eng::Vec3 velocity;
    eng::Camera* mainCamera = nullptr;
    Lerper lerp;
    bool reachedTarget = false;
    eng::TweenHandle shakeTween;
    eng::Vec3 parentRest;  // the parent's position when no shake moves it
};

}  // namespace game
