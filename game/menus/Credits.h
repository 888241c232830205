#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/player/Lerper.h"
#include "game/screens/ScreenOverlay.h"

namespace eng {
class ScrollRect;
}

namespace game {

class CameraSettings;

// The credits place: a roll that scrolls itself up through its content, one pass every RollTime seconds,
// jumping back to the top and going again until a touch, a click or closing stops it.
class Credits : public ScreenOverlay {
public:
    // Configured.
    CameraSettings* CurrCamSettings = nullptr;
    float RollTime = 20;
    eng::Ref<eng::ScrollRect> ScrollRect;

    void Awake() override;
    void LateUpdate() override;

    void ToggleCredits();
    void RollCredits();
    void CloseCredits();
    void StopCreditRoll() { run = false; }
    bool IsRolling() const { return run; }
    eng::Vec2 StartPos() const { return startPos; }
    eng::Vec2 EndPos() const { return endPos; }

private:
    eng::Vec2 startPos, endPos;
    Lerper lerper;
    bool run = false;
};

}  // namespace game
