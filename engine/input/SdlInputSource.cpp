/*
 * Drains SDL's event queue each frame and translates it into the engine's own events. Handle first
 * deals with quitting, going to the background and window size, which apply at all times, and then
 * with touches, mouse and keys, which pass only while pointerAndKeys_ is set. SDL's finger ids are
 * mapped to small slot numbers that last from press to lift. Positions become screen pixels with
 * the origin at the bottom left.
 */
#include "engine/input/SdlInputSource.h"

#include <SDL.h>

#include "engine/core/Screen.h"
#include "engine/input/InputFrame.h"

namespace eng {

namespace {

// Scancodes name a key's place and not its letter, so W, A, S and D keep their layout on other
// keyboards. On false, key is left unset.
bool MapKey(SDL_Scancode code, Key& key) {
    switch (code) {
        case SDL_SCANCODE_UP:
            key = Key::Up;
            return true;
        case SDL_SCANCODE_DOWN:
            key = Key::Down;
            return true;
        case SDL_SCANCODE_LEFT:
            key = Key::Left;
            return true;
        case SDL_SCANCODE_RIGHT:
            key = Key::Right;
            return true;
        case SDL_SCANCODE_W:
            key = Key::W;
            return true;
        case SDL_SCANCODE_A:
            key = Key::A;
            return true;
        case SDL_SCANCODE_S:
            key = Key::S;
            return true;
        case SDL_SCANCODE_D:
            key = Key::D;
            return true;
        case SDL_SCANCODE_SPACE:
            key = Key::Space;
            return true;
        case SDL_SCANCODE_ESCAPE:
            key = Key::Escape;
            return true;
        case SDL_SCANCODE_AC_BACK:
            key = Key::Back;
            return true;  // a phone's back button
        case SDL_SCANCODE_RETURN:
            key = Key::Return;
            return true;
        case SDL_SCANCODE_KP_ENTER:
            key = Key::Return;
            return true;
        case SDL_SCANCODE_P:
            key = Key::P;
            return true;
        case SDL_SCANCODE_R:
            key = Key::R;
            return true;
        case SDL_SCANCODE_C:
            key = Key::C;
            return true;
        case SDL_SCANCODE_V:
            key = Key::V;
            return true;
        case SDL_SCANCODE_B:
            key = Key::B;
            return true;
        case SDL_SCANCODE_N:
            key = Key::N;
            return true;
        case SDL_SCANCODE_F1:
            key = Key::F1;
            return true;
        default:
            return false;
    }
}

// SDL numbers the middle button before the right one, so its values cannot simply be shifted;
// buttons other than these three give -1.
int MouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Window coordinates (points, y down) to screen pixels (y up); high-DPI windows have more pixels than points.
Vec2 WindowToPixels(Uint32 windowId, int x, int y) {
    // A scale of 1 stays in use if the window is gone or reports no size, which also avoids a
    // division by zero.
    float sx = 1, sy = 1;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(Screen::width()) / static_cast<float>(ww);
            sy = static_cast<float>(Screen::height()) / static_cast<float>(wh);
        }
    }
    // With a window of 400 by 300 points on a screen of 800 by 600 pixels, the point (100, 50)
    // becomes (200, 500).
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy};
}

// SDL gives touches as fractions of the window with y down. On 800 by 600, (0.25, 0.25) becomes
// (200, 450); values outside 0 to 1 are clamped to the edge.
Vec2 NormalisedToPixels(float x, float y) {
    auto w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    return {SDL_clamp(x, 0.0f, 1.0f) * w, (1.0f - SDL_clamp(y, 0.0f, 1.0f)) * h};
}

}  // namespace

void SdlInputSource::Poll(InputFrame& frame) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, frame);
}

// The index of a slot in fingers_ serves as the finger's id. All slots are searched for a known
// finger before a free one is taken; otherwise a finger behind a freed slot would get a second id.
// The result is -1 for an unknown finger, or when every slot is in use.
int SdlInputSource::FingerId(int64_t sdlFinger, bool create) {
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i].used && fingers_[i].sdlId == sdlFinger) return static_cast<int>(i);
    if (!create) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (!fingers_[i].used) {
            fingers_[i] = {sdlFinger, true};
            return static_cast<int>(i);
        }
    return -1;  // more fingers than the input tracks
}

void SdlInputSource::ReleaseFinger(int64_t sdlFinger) {
    int id = FingerId(sdlFinger, false);
    if (id >= 0) fingers_[static_cast<size_t>(id)].used = false;
}

void SdlInputSource::SetBackground(bool background, InputFrame& frame) {
    // One switch away can arrive as several events, such as focus lost and then minimized; only
    // the first one releases the input and calls lifecycle_.
    if (background == background_) return;
    background_ = background;
    if (background) {
        // Releases may never arrive while we are away; nothing stays held.
        frame.ReleaseAll();
        for (auto& f : fingers_) f.used = false;
    }
    // Called after the release, so the callback runs when the held input has already been let go.
    if (lifecycle_) lifecycle_(background);
}

void SdlInputSource::Handle(const SDL_Event& e, InputFrame& frame) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // Only sets a flag; the events still in the queue are handled as usual.
            quitRequested_ = true;
            return;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            SetBackground(true, frame);
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            SetBackground(false, frame);
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) {
                        int pw = 0, ph = 0;
                        // Asks for the size in pixels because the event carries it in window
                        // units, which differ on a high-DPI display. A size of zero leaves the
                        // screen as it was.
                        SDL_GetWindowSizeInPixels(w, &pw, &ph);
                        if (pw > 0 && ph > 0) Screen::SetSize(pw, ph);
                    }
                    return;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetBackground(true, frame);
                    return;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                    SetBackground(false, frame);
                    return;
                default:
                    return;
            }
        default:
            break;
    }
    if (!pointerAndKeys_) return;

    switch (e.type) {
        case SDL_FINGERDOWN: {
            // A finger that gets no slot is ignored for its whole touch, as its moves and its lift
            // find no id either.
            int id = FingerId(e.tfinger.fingerId, true);
            if (id >= 0) frame.TouchDown(id, NormalisedToPixels(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            // Creates no slot, so a finger still on the glass after SetBackground has cleared the
            // slots does nothing until it is pressed anew.
            int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0) frame.TouchMove(id, NormalisedToPixels(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            int id = FingerId(e.tfinger.fingerId, false);
            if (id >= 0) frame.TouchUp(id);
            // Comes after TouchUp, which needs the id; from here on the slot can go to another
            // finger.
            ReleaseFinger(e.tfinger.fingerId);
            break;
        }
        case SDL_MOUSEMOTION:
            // SDL can also report touches as mouse events under this id; skipping them here and
            // below keeps a touch from counting twice.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                frame.MouseMove(WindowToPixels(e.motion.windowID, e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            // A flipped wheel reports the opposite sign, so it is negated: a y of -1 is passed on
            // as 1.
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                frame.MouseWheel(
                    static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int b = MouseButton(e.button.button);
            if (b < 0) break;
            // The move goes first so that the button event finds the pointer where the click
            // happened, even if no motion event came before it.
            frame.MouseMove(WindowToPixels(e.button.windowID, e.button.x, e.button.y));
            frame.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key k;
            // A key held down sends repeated key-down events; only the first one is a press.
            if (e.type == SDL_KEYDOWN && e.key.repeat) break;
            if (MapKey(e.key.keysym.scancode, k)) frame.KeyEvent(k, e.type == SDL_KEYDOWN);
            break;
        }
        default:
            break;
    }
}

}  // namespace eng
