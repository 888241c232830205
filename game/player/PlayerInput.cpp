/*
 * Reduces each frame's touches, or the mouse and keys when no finger is down, to a single value in
 * CurrentInput. Update runs InputDetector, which chooses by finger count: one finger is read
 * directly, two go through the takeover rule, and three or more count as none. The desktop pass
 * comes last and overwrites the result only while a button or key is held. takeInputZero carries
 * the choice of finger from frame to frame.
 */
#include "game/player/PlayerInput.h"

#include "engine/core/Screen.h"
#include "engine/data/Reflect.h"

namespace game {

using eng::Input;

void PlayerInput::Awake() {
    takeInputZero = false;
}

void PlayerInput::Update() {
    InputDetector();
}

void PlayerInput::InputDetector() {
    if (disableInput) {
        // Cleared here as well, so a direction held when input is switched off does not stay in
        // force.
        CurrentInput = InputDetection::none;
        return;
    }
    int count = Input::touchCount();
    if (count == 1) {
        OneInput();
    } else if (count == 2) {
        TwoInput();
    } else {
        CurrentInput = InputDetection::none;
    }
    DesktopInput();
}

void PlayerInput::OneInput() {
    SetCurrentInput(Input::GetTouch(0));
    takeInputZero = false;
}

// The finger pressed last decides: a second finger takes over from a held one, and a finger that
// lands first in the list keeps control until only one is left.
void PlayerInput::TwoInput() {
    eng::Touch first = Input::GetTouch(0);
    if (first.phase == eng::TouchPhase::Began) {
        // Began marks only the frame of the press, so the flag keeps this finger in charge during
        // the frames that follow.
        takeInputZero = true;
        SetCurrentInput(first);
    } else if (takeInputZero) {
        SetCurrentInput(first);
    } else {
        SetCurrentInput(Input::GetTouch(1));
    }
}

void PlayerInput::SetCurrentInput(const eng::Touch& touch) {
    previousInput = CurrentInput;
    int half = eng::Screen::width() / 2;  // an odd width rounds down
    // The middle itself counts as left: at width 1080, x = 540 gives left and x = 541 gives right.
    CurrentInput =
        touch.position.x <= static_cast<float>(half) ? InputDetection::left : InputDetection::right;
}

void PlayerInput::SetCurrentMouseInput(eng::Vec2 /*mousePosition*/) {
    if (disableInput) {
        CurrentInput = InputDetection::none;
        return;
    }
    previousInput = CurrentInput;
    if (Input::GetMouseButton(0)) CurrentInput = InputDetection::left;
    if (Input::GetMouseButton(1)) CurrentInput = InputDetection::right;
}

void PlayerInput::DesktopInput() {
    if (disableInput || Input::touchCount() != 0) return;
    if (Input::GetMouseButton(0) || Input::GetMouseButton(1)) {
        SetCurrentMouseInput(Input::mousePosition());
        return;
    }
    bool up = Input::GetKey(eng::Key::Up) || Input::GetKey(eng::Key::W);
    bool down = Input::GetKey(eng::Key::Down) || Input::GetKey(eng::Key::S);
    if (!up && !down) return;
    previousInput = CurrentInput;
    // Both held: down wins, as with both mouse buttons.
    CurrentInput = down ? InputDetection::right : InputDetection::left;
}

ENG_REFLECT {
    eng::Reflect<PlayerInput>("PlayerInput")
        .Field("disableInput", &PlayerInput::disableInput)
        .Op("ToggleInput", &PlayerInput::ToggleInput)
        .Op("OneInput", &PlayerInput::OneInput)
        .Op("TwoInput", &PlayerInput::TwoInput)
        .Op("SetCurrentMouseInput", &PlayerInput::SetCurrentMouseInput);
}

}  // namespace game
