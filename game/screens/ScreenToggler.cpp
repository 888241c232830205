/*
 * Slides a panel between two places and shows or hides it, with ToggleState true while the panel
 * counts as open. SetScreenState changes the flag and the visibility together: before the slide
 * for a hidden panel, after it for a visible one, which has to stay in view until it arrives.
 */
#include "game/screens/ScreenToggler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Tween.h"

namespace game {

void ScreenToggler::ToggleScreen() {
    if (!ObjectToToggle) {
        eng::Log::Error("ERROR: ScreenToggler has no ObjectToToggle.");
        return;
    }
    // A second press during an opening slide finds the panel active and the flag true, so the
    // panel turns back from where it is.
    const eng::Vec3 target = ToggleState ? ClosePos : OpenPos;
    eng::Tween::Kill(ObjectToToggle);
    if (ObjectToToggle->activeSelf()) {
        eng::Tween::MoveLocal(ObjectToToggle->transform(), target, SLIDE_SECONDS).OnComplete([this] {
            SetScreenState();
        });
    } else {
        SetScreenState();
        eng::Tween::MoveLocal(ObjectToToggle->transform(), target, SLIDE_SECONDS);
    }
}

void ScreenToggler::SetScreenState() {
    if (ObjectToToggle) ObjectToToggle->SetActive(!ToggleState);
    ToggleState = !ToggleState;
}

void ScreenToggler::CloseAtOnce() {
    ToggleState = false;
    if (!ObjectToToggle) return;
    // A slide still running would move the panel away from ClosePos again.
    eng::Tween::Kill(ObjectToToggle);
    ObjectToToggle->transform().SetLocalPosition(ClosePos);
    ObjectToToggle->SetActive(false);
}

ENG_REFLECT {
    eng::Reflect<ScreenToggler>("ScreenToggler")
        .Field("ObjectToToggle", &ScreenToggler::ObjectToToggle)
        .Field("OpenPos", &ScreenToggler::OpenPos)
        .Field("ClosePos", &ScreenToggler::ClosePos)
        .Op("ToggleScreen", &ScreenToggler::ToggleScreen)
        .Op("SetScreenState", &ScreenToggler::SetScreenState)
        .Op("CloseAtOnce", &ScreenToggler::CloseAtOnce);
}

}  // namespace game
