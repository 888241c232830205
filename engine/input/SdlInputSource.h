#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "engine/input/InputSource.h"

union SDL_Event;

namespace eng {

// The window's events: touch fingers (in the order they went down, normalised coordinates turned into
// pixels with y up), mouse buttons (0 primary, 1 secondary, 2 middle) and position, keys, resizes,
// the quit request, and the app going to the background and back (reported so the app can save).
// Mouse events that SDL makes up from touches are skipped, so a finger is never also a mouse press.
class SdlInputSource : public InputSource {
public:
    // With `pointerAndKeys` false only window and app events are read (a script or the autopilot
    // drives the input while the window still needs its events pumped).
    explicit SdlInputSource(bool pointerAndKeys = true) : pointerAndKeys_(pointerAndKeys) {}

    void Poll(InputFrame& frame) override;
    // One event; Poll calls it for every pending event.
    void Handle(const SDL_Event& event, InputFrame& frame);

    bool quitRequested() const { return quitRequested_; }
    void ClearQuitRequest() { quitRequested_ = false; }
    // Called with true when the app goes to the background or loses focus, false when it returns.
    void SetLifecycleCallback(std::function<void(bool background)> callback) {
        lifecycle_ = std::move(callback);
    }
    bool inBackground() const { return background_; }

private:
    int FingerId(int64_t sdlFinger, bool create);
    void ReleaseFinger(int64_t sdlFinger);
    void SetBackground(bool background, InputFrame& frame);

    bool pointerAndKeys_;
    bool quitRequested_ = false;
    bool background_ = false;
    std::function<void(bool)> lifecycle_;
    // SDL's finger ids can be any 64-bit number; the game sees small ids, the lowest free one.
    struct Finger {
        int64_t sdlId = 0;
        bool used = false;
    };
    std::array<Finger, 10> fingers_{};
};

}  // namespace eng
