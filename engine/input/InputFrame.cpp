/*
 * Folds raw input events into the frame state it was given. Begin opens a frame by clearing what
 * lasted only one frame, then the event methods edit the state in arrival order. A release that
 * comes in the same frame as its press is parked in a flag and applied by the following Begin, so
 * code that polls once a frame still sees the press.
 */
#include "engine/input/InputFrame.h"

namespace eng {

namespace {
bool Ended(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}
}  // namespace

// Compacts the touch list in place: kept never exceeds i, so a write cannot overwrite an unread
// touch. An Ended touch, a Began one with its flag set and a Moved one become two touches, Ended
// then Stationary.
void InputFrame::Begin() {
    int kept = 0;
    for (int i = 0; i < s_.touchCount; ++i) {
        auto idx = static_cast<size_t>(i);
        if (Ended(s_.touches[idx].phase)) continue;
        Touch t = s_.touches[idx];
        bool endNow = endNext_[idx];
        t.phase = endNow ? TouchPhase::Ended : TouchPhase::Stationary;
        s_.touches[static_cast<size_t>(kept)] = t;
        endNext_[static_cast<size_t>(kept)] = false;
        ++kept;
    }
    for (int i = kept; i < s_.touchCount; ++i) endNext_[static_cast<size_t>(i)] = false;
    s_.touchCount = kept;

    s_.mouseWheel = 0;
    for (int b = 0; b < 3; ++b) {
        s_.mouseDown[b] = false;
        if (mouseReleaseNext_[b]) s_.mouse[b] = false;
        mouseReleaseNext_[b] = false;
    }
    for (size_t k = 0; k < keyReleaseNext_.size(); ++k) {
        s_.keysDown[k] = false;
        if (keyReleaseNext_[k]) s_.keys[k] = false;
        keyReleaseNext_[k] = false;
    }
}

// A touch with a pending end does not count as live, so a finger that taps and lands again within
// one frame gets a second entry.
int InputFrame::FindLive(int fingerId) const {
    for (int i = 0; i < s_.touchCount; ++i) {
        const Touch& t = s_.touches[static_cast<size_t>(i)];
        if (t.fingerId == fingerId && !Ended(t.phase) && !endNext_[static_cast<size_t>(i)]) return i;
    }
    return -1;
}

void InputFrame::TouchDown(int fingerId, Vec2 pixels) {
    if (FindLive(fingerId) >= 0) {
        TouchMove(fingerId, pixels);  // a repeated down is a move of the finger we already know
        return;
    }
    if (s_.touchCount >= Input::kMaxTouches) return;  // more fingers than we track: ignore the extra one
    auto idx = static_cast<size_t>(s_.touchCount++);
    s_.touches[idx] = Touch{fingerId, pixels, TouchPhase::Began};
    endNext_[idx] = false;
}

void InputFrame::TouchMove(int fingerId, Vec2 pixels) {
    int i = FindLive(fingerId);
    if (i < 0) return;
    Touch& t = s_.touches[static_cast<size_t>(i)];
    if (t.position == pixels) return;
    t.position = pixels;
    // Began stays Began when the finger moves in its first frame; TouchUp relies on that to hold
    // back the end.
    if (t.phase == TouchPhase::Stationary) t.phase = TouchPhase::Moved;
}

void InputFrame::TouchUp(int fingerId) {
    int i = FindLive(fingerId);
    if (i < 0) return;
    auto idx = static_cast<size_t>(i);
    if (s_.touches[idx].phase == TouchPhase::Began)
        endNext_[idx] = true;
    else
        s_.touches[idx].phase = TouchPhase::Ended;
}

void InputFrame::MouseButton(int button, bool down) {
    if (button < 0 || button >= 3) return;
    if (down) {
        if (!s_.mouse[button]) s_.mouseDown[button] = true;
        s_.mouse[button] = true;
        // A new press cancels a held-back release: press, release, press in one frame leaves the
        // button held into the next.
        mouseReleaseNext_[button] = false;
    } else if (s_.mouse[button]) {
        if (s_.mouseDown[button])
            mouseReleaseNext_[button] = true;
        else
            s_.mouse[button] = false;
    }
}

void InputFrame::MouseMove(Vec2 pixels) {
    s_.mousePosition = pixels;
}

void InputFrame::MouseWheel(float steps) {
    s_.mouseWheel += steps;
}

void InputFrame::KeyEvent(Key key, bool down) {
    auto k = static_cast<size_t>(key);
    if (k >= keyReleaseNext_.size()) return;
    if (down) {
        if (!s_.keys[k]) s_.keysDown[k] = true;
        s_.keys[k] = true;
        keyReleaseNext_[k] = false;
    } else if (s_.keys[k]) {
        if (s_.keysDown[k])
            keyReleaseNext_[k] = true;
        else
            s_.keys[k] = false;
    }
}

void InputFrame::ReleaseAll() {
    for (int i = 0; i < s_.touchCount; ++i) {
        const Touch& t = s_.touches[static_cast<size_t>(i)];
        // TouchUp never changes touchCount, so the loop can call it. Whatever was first pressed
        // this frame stays held until the next Begin.
        if (!Ended(t.phase)) TouchUp(t.fingerId);
    }
    for (int b = 0; b < 3; ++b) MouseButton(b, false);
    for (size_t k = 0; k < keyReleaseNext_.size(); ++k) KeyEvent(static_cast<Key>(k), false);
}

}  // namespace eng
