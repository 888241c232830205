#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace game {

// A warning marker: keeps its own place on the screen edge, follows its projectile's height on screen,
// flashes, shakes once when the projectile comes within 40 units of the character and hides within 25.
// Its position is in screen pixels; its background is drawn in the world where the camera shows that
// pixel.
class PopupObject : public eng::Component {
public:
    static constexpr float WARNING_DISTANCE = 40.0f;
    static constexpr float HIDE_DISTANCE = 25.0f;
    static constexpr float FADE_SECONDS = 0.05f;

    // Configured.
    eng::Ref<eng::SpriteRenderer> popupBG;
    float flashInterval = 0.45f;
    float screenEdgeMargin = 48.0f;  // pixels kept between the drawn marker and the screen's right edge

    bool HazardEnabled = false;

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    eng::Vec3 GetNewPosition() const;
    void DecrementFlashInterval();
    void TrackTargetDistance();
    eng::GameObject* GetTarget() const { return target; }
    void SetTarget(eng::GameObject* newTarget) { target = newTarget; }

    bool IsWarning() const { return warning; }
    bool IsFlashOn() const { return flash; }

private:
    void FadeBackground(float to);

    eng::Ref<eng::GameObject> target;
    eng::Ref<eng::GameObject> player;
    bool warning = false;
    float startFlashInterval = 0.45f;
    bool flash = false;
};

}  // namespace game
