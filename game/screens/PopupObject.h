#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Graphic;
}  // namespace eng

namespace game {

// A warning marker: keeps its own place on the screen edge, follows its projectile's height on screen,
// flashes, shakes once when the projectile comes within 40 units of the character and hides within 25.
// It lives on a canvas: its anchored height is the projectile's screen height in the canvas's units (on
// a plain parent, in pixels).
class PopupObject : public eng::Component {
public:
    static constexpr float WARNING_DISTANCE = 40.0f;
    static constexpr float HIDE_DISTANCE = 25.0f;
    static constexpr float FADE_SECONDS = 0.05f;

    // Configured.
    eng::Ref<eng::Graphic> popupBG;
    float flashInterval = 0.45f;

    bool HazardEnabled = false;

    void Start() override;
    void OnEnable() override;
    void Update() override;

    // The local position: our own x and depth, the target's screen height.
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
