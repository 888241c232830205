#pragma once
#include <array>

#include "engine/input/Input.h"

namespace eng {

// Turns the platform's raw touch, mouse and key events into one frame's Input::State.
//
// Touch phases: Began on the first frame a finger is down, then Moved or Stationary, Ended on the
// frame it lifts; an ended touch is removed at the start of the next frame. The list keeps the
// order in which the fingers went down. A finger that goes down and up within one frame still shows
// as Began in that frame and ends in the next, so a quick tap is never lost. Buttons and keys work
// the same way: a press and release within one frame reads as held (and "down") for that frame.
class InputFrame {
public:
    explicit InputFrame(Input::State& state) : s_(state) {}

    // Start of a frame, before any event: drops ended touches, makes the others stationary,
    // clears the "pressed this frame" flags and applies releases held back from the last frame.
    void Begin();

    void TouchDown(int fingerId, Vec2 pixels);
    void TouchMove(int fingerId, Vec2 pixels);
    void TouchUp(int fingerId);
    void MouseButton(int button, bool down);
    void MouseMove(Vec2 pixels);
    // Wheel steps add up within a frame and are gone at the next.
    void MouseWheel(float steps);
    void KeyEvent(Key key, bool down);
    // Lifts every finger, button and key (the app lost focus, so their releases may never come).
    void ReleaseAll();

    // True while a touch with this id is down (not yet ended).
    bool IsDown(int fingerId) const { return FindLive(fingerId) >= 0; }
    Input::State& state() { return s_; }

private:
    int FindLive(int fingerId) const;

    Input::State& s_;
    std::array<bool, Input::kMaxTouches> endNext_{};  // parallel to s_.touches
    bool mouseReleaseNext_[3] = {};
    std::array<bool, static_cast<size_t>(Key::Count)> keyReleaseNext_{};
};

}  // namespace eng
