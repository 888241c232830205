/*
 * Turns input that code asks for into the events a device would send. The setters only record the
 * wanted state; Poll compares it with what it sent before and reports the difference to the frame,
 * so a key set and set back between two polls leaves no event. A hold and explicit touches exclude
 * each other, and the later call wins. Find and Install reach the source through the scene's input
 * service.
 */
#include "engine/input/ProgrammaticInputSource.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputService.h"

namespace eng {

void ProgrammaticInputSource::SetHold(Hold hold) {
    hold_ = hold;
    wantedCount_ = 0;
}

// The touches are copied, so the caller's span need not outlive the call; those beyond the
// capacity of wanted_ are dropped.
void ProgrammaticInputSource::SetTouches(std::span<const HeldTouch> touches) {
    hold_ = Hold::None;
    wantedCount_ = static_cast<int>(std::min(touches.size(), wanted_.size()));
    std::copy_n(touches.begin(), wantedCount_, wanted_.begin());
}

void ProgrammaticInputSource::SetKey(Key key, bool down) {
    auto k = static_cast<size_t>(key);
    if (k < keys_.size()) keys_[k] = down;
}

void ProgrammaticInputSource::SetMouseButton(int button, bool down) {
    if (button >= 0 && button < 3) mouse_[button] = down;
}

void ProgrammaticInputSource::SetMousePosition(Vec2 pixels) {
    mousePosition_ = pixels;
    mouseMoved_ = true;
}

void ProgrammaticInputSource::Poll(InputFrame& frame) {
    // The hold's finger sits where the screen is now, so a resize moves it with the halves.
    std::array<HeldTouch, Input::kMaxTouches> holdTouch{};
    std::span<const HeldTouch> wanted(wanted_.data(), static_cast<size_t>(wantedCount_));
    if (hold_ != Hold::None) {
        float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        // On an 800 by 600 screen the left finger sits at (200, 300) and the right one at (600,
        // 300).
        holdTouch[0] = hold_ == Hold::Left ? HeldTouch{kLeftFinger, {w * 0.25f, h * 0.5f}}
                                           : HeldTouch{kRightFinger, {w * 0.75f, h * 0.5f}};
        wanted = std::span<const HeldTouch>(holdTouch.data(), 1);
    }

    // Lift the fingers no longer wanted, then press or move the wanted ones.
    for (int i = 0; i < heldCount_; ++i) {
        int id = held_[static_cast<size_t>(i)].fingerId;
        bool keep =
            std::any_of(wanted.begin(), wanted.end(), [id](const HeldTouch& t) { return t.fingerId == id; });
        if (!keep) frame.TouchUp(id);
    }
    for (const HeldTouch& t : wanted) {
        // Asks the frame rather than held_, so a finger the frame no longer counts as down is
        // pressed again instead of moved.
        if (frame.IsDown(t.fingerId))
            frame.TouchMove(t.fingerId, t.position);
        else
            frame.TouchDown(t.fingerId, t.position);
    }
    heldCount_ = static_cast<int>(wanted.size());
    // Remembered for the next poll's lifts; a copy is needed because a hold's span points into a
    // local array.
    std::copy(wanted.begin(), wanted.end(), held_.begin());

    for (size_t k = 0; k < keys_.size(); ++k) {
        if (keys_[k] == keysSent_[k]) continue;
        frame.KeyEvent(static_cast<Key>(k), keys_[k]);
        keysSent_[k] = keys_[k];
    }
    if (mouseMoved_) {
        frame.MouseMove(mousePosition_);
        mouseMoved_ = false;
    }
    for (int b = 0; b < 3; ++b) {
        if (mouse_[b] == mouseSent_[b]) continue;
        frame.MouseButton(b, mouse_[b]);
        mouseSent_[b] = mouse_[b];
    }
}

ProgrammaticInputSource* ProgrammaticInputSource::Find(Scene& scene) {
    auto* service = scene.FindService<InputService>();
    return service ? service->FindSource<ProgrammaticInputSource>() : nullptr;
}

ProgrammaticInputSource& ProgrammaticInputSource::Install(Scene& scene) {
    // An existing source is reused, so repeated calls share one state.
    if (auto* found = Find(scene)) return *found;
    auto& added = scene.Service<InputService>().AddSource(std::make_unique<ProgrammaticInputSource>());
    return static_cast<ProgrammaticInputSource&>(added);
}

}  // namespace eng
