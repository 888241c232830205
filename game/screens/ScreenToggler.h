#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
}

namespace game {

// Slides a panel in or out: shown at once and slid to OpenPos when closed, slid to ClosePos and hidden
// when the slide completes when open.
class ScreenToggler : public eng::Component {
public:
    static constexpr float SLIDE_SECONDS = 0.75f;

    // Configured.
    eng::Ref<eng::GameObject> ObjectToToggle;
    eng::Vec3 OpenPos, ClosePos;

    void ToggleScreen();
    void SetScreenState();
    // Closed at once, without a slide: the panel hidden at ClosePos (a new run starts with it closed).
    void CloseAtOnce();
    bool GetToggleState() const { return ToggleState; }

private:
    bool ToggleState = false;
};

}  // namespace game
