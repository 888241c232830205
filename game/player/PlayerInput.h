#pragma once
#include "engine/core/Component.h"
#include "engine/input/Input.h"
#include "game/player/InputDetection.h"

namespace game {

// Turns this frame's touches into one input value: left half up, right half down, else none.
class PlayerInput : public eng::Component {
public:
    InputDetection CurrentInput = InputDetection::none;
    // Input stays off until ToggleInput(true).
    bool disableInput = true;

    void Awake() override;
    void Update() override;

    void InputDetector();
    void OneInput();
    void TwoInput();
    void SetCurrentInput(const eng::Touch& touch);
    void SetCurrentMouseInput(eng::Vec2 mousePosition);
    void ToggleInput(bool toggle) { disableInput = !toggle; }

protected:
    // Desktop only: keys and mouse buttons when no finger is down.
    void DesktopInput();

    InputDetection previousInput = InputDetection::none;
    bool takeInputZero = false;
};

}  // namespace game
