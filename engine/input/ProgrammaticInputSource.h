#pragma once
#include <array>
#include <span>

#include "engine/input/InputSource.h"
#include "engine/input/Input.h"

namespace eng {

class Scene;

// Input set by code (the autopilot, tests): a finger held on one half of the screen, or explicit
// touches, plus keys and mouse buttons. What is set stays held until changed; each frame's poll turns
// the difference from the last frame into downs, moves and ups.
class ProgrammaticInputSource : public InputSource {
public:
    enum class Hold { None, Left, Right };
    struct HeldTouch {
        int fingerId = 0;
        Vec2 position;  // pixels, origin at the bottom left
    };
    // Finger ids of the hold touches (distinct, so a switch of side is a lift and a new press).
    static constexpr int kLeftFinger = 0;
    static constexpr int kRightFinger = 1;

    // One finger on the left half (a quarter of the width in) or the right half (three quarters), at
    // mid height; or none. Replaces any explicit touches.
    void SetHold(Hold hold);
    Hold hold() const { return hold_; }
    // Exactly these fingers down from the next frame on, in this order (at most Input::kMaxTouches).
    void SetTouches(std::span<const HeldTouch> touches);
    void ClearTouches() { SetHold(Hold::None); }
    void SetKey(Key key, bool down);
    void SetMouseButton(int button, bool down);
    void SetMousePosition(Vec2 pixels);

    void Poll(InputFrame& frame) override;

    // The scene's programmatic source, or null if its input service has none.
    static ProgrammaticInputSource* Find(Scene& scene);
    // The scene's programmatic source, added to its input service if missing.
    static ProgrammaticInputSource& Install(Scene& scene);

private:
    Hold hold_ = Hold::None;
    std::array<HeldTouch, Input::kMaxTouches> wanted_{};
    int wantedCount_ = 0;
    std::array<HeldTouch, Input::kMaxTouches> held_{};
    int heldCount_ = 0;
    std::array<bool, static_cast<size_t>(Key::Count)> keys_{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysSent_{};
    bool mouse_[3] = {};
    bool mouseSent_[3] = {};
    Vec2 mousePosition_;
    bool mouseMoved_ = false;
};

}  // namespace eng
