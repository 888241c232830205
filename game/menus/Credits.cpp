/*
 * Rolls the credits by moving the scroll content's anchored y from startPos to endPos in
 * LateUpdate for as long as run is set. Awake must have recorded both ends before a roll can work.
 * Opening the screen sends the camera there and starts the roll; closing stops it and sends the
 * camera back to the settings.
 */
#include "game/menus/Credits.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/EventConstants.h"
#include "game/menus/MenuPlace.h"

namespace game {

namespace {

eng::RectTransform* ContentOf(eng::ScrollRect* scroll) {
    return scroll ? scroll->content.Get() : nullptr;
}

bool Touched() {
    return eng::Input::touchCount() > 0 || eng::Input::GetMouseButton(0);
}

}  // namespace

void Credits::Awake() {
    run = false;
    lerper = Lerper{};
    eng::RectTransform* content = ContentOf(ScrollRect);
    if (!content) {
        eng::Log::Error("ERROR: Credits has no ScrollRect with a content to roll");
        return;
    }
    startPos = content->anchoredPosition();
    // The roll covers one content height: content 1500 high that starts at y 0 ends at 1500.
    endPos = startPos + eng::Vec2{0, content->sizeDelta().y};
}

void Credits::LateUpdate() {
    if (!run) return;
    eng::RectTransform* content = ContentOf(ScrollRect);
    if (!content) return;
    // The interface keeps a press on the roll from the game's input, so ask the roll too.
    if (Touched() || (ScrollRect && ScrollRect->pressed())) run = false;
    const eng::Vec2 at = content->anchoredPosition();
    const float y = lerper.LerpFloat(at.y, endPos.y, RollTime);
    content->SetAnchoredPosition({at.x, y});
    eng::Log::Info("Current :" + std::to_string(y) + " Target :" + std::to_string(endPos.y));
    // The end of a pass: the content returns to the top and the timing restarts, while run stays
    // set, so the next frame begins another pass.
    if (endPos.y <= y) {
        content->SetAnchoredPosition(startPos);
        lerper.ResetFloatLerper();
    }
    // After a touch this frame's step is still made, then the timing is cleared. The content stays
    // where it stopped, and a later roll goes on from there.
    if (!run) lerper.ResetFloatLerper();
}

void Credits::ToggleCredits() {
    // When the toggle reports false, nothing more happens: no camera move and no roll.
    if (!ToggleOwnScreen(*this)) return;
    SendCameraTo(CurrCamSettings, CameraSettings::CamDestination::Credits, *this);
    Raise(EventConstants::CAMERA_MOVED_EVENT_NAME);
    RollCredits();
}

void Credits::RollCredits() {
    eng::Log::Info("CREDITS : rolling");
    run = true;
}

void Credits::CloseCredits() {
    run = false;
    lerper.ResetFloatLerper();
    ToggleCredits();
    // Sent after the toggle, so Settings is the destination that stands even if the toggle has
    // just sent the camera to Credits.
    SendCameraTo(CurrCamSettings, CameraSettings::CamDestination::Settings, *this);
    Raise(EventConstants::CAMERA_MOVED_EVENT_NAME);
}

ENG_REFLECT {
    eng::Reflect<Credits, ScreenOverlay>("Credits")
        .Field("CurrCamSettings", &Credits::CurrCamSettings)
        .Field("RollTime", &Credits::RollTime)
        .Field("ScrollRect", &Credits::ScrollRect)
        .Op("ToggleCredits", &Credits::ToggleCredits)
        .Op("RollCredits", &Credits::RollCredits)
        .Op("CloseCredits", &Credits::CloseCredits)
        .Op("StopCreditRoll", &Credits::StopCreditRoll);
}

}  // namespace game
