#pragma once
#include "game/scenery/CameraSettings.h"

namespace eng {
class Component;
}

namespace game {

// What the menu screens share: sending the menu camera to a place, and sliding their own panel.
// Sets the destination; one error line when the screen has no camera settings.
void SendCameraTo(CameraSettings* settings, CameraSettings::CamDestination dest,
                  const eng::Component& screen);
// ToggleScreen of the ScreenToggler beside `screen`; true when this toggle opens its panel (a closing
// panel stays shown until it has slid out, so what is shown afterwards does not tell).
bool ToggleOwnScreen(eng::Component& screen);

}  // namespace game
