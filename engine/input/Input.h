#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // pixels, origin at the bottom left
    TouchPhase phase = TouchPhase::Began;
};

// Back is the phone's back key (SDL's AC Back).
enum class Key : uint8_t {
    Up,
    Down,
    Left,
    Right,
    W,
    A,
    S,
    D,
    Space,
    Escape,
    Return,
    P,
    R,
    C,
    V,
    B,
    N,
    F1,
    Back,
    Count
};

inline constexpr int kMaxTouches = 10;

// One frame's input, as the active input sources left it.
struct InputState {
    std::array<Touch, kMaxTouches> touches{};
    int touchCount = 0;
    bool mouse[3] = {};
    bool mouseDown[3] = {};
    Vec2 mousePosition;    // pixels, origin at the bottom left
    float mouseWheel = 0;  // wheel steps this frame, positive away from the player (scroll up)
    std::array<bool, static_cast<size_t>(Key::Count)> keys{};
    std::array<bool, static_cast<size_t>(Key::Count)> keysDown{};
};

// This frame's input, sampled once at the start of the frame by the active input source.
// Touches are listed in the order the platform reports them.
class Input {
public:
    static constexpr int kMaxTouches = eng::kMaxTouches;

    static int touchCount() { return s_.touchCount; }
    // A touch of this frame's list; an index outside the list gives a default touch.
    static Touch GetTouch(int i) {
        return i >= 0 && i < s_.touchCount && i < kMaxTouches ? s_.touches[static_cast<size_t>(i)] : Touch{};
    }
    static bool GetMouseButton(int button) { return button >= 0 && button < 3 && s_.mouse[button]; }
    static bool GetMouseButtonDown(int button) { return button >= 0 && button < 3 && s_.mouseDown[button]; }
    static Vec2 mousePosition() { return s_.mousePosition; }
    static float mouseWheel() { return s_.mouseWheel; }
    static bool GetKey(Key k) { return s_.keys[static_cast<size_t>(k)]; }
    static bool GetKeyDown(Key k) { return s_.keysDown[static_cast<size_t>(k)]; }

    // Input sources write the frame's state through this (see InputFrame).
    using State = InputState;
    static State& Mutable() { return s_; }
    static void Reset() { s_ = State{}; }

private:
    static inline State s_{};
};

}  // namespace eng
