#pragma once
#include <string>

#include "game/screens/ScreenOverlay.h"

namespace game {

class CameraSettings;

// The more-games panel, shown at the credits place. Its links open in the system browser.
class MoreGames : public ScreenOverlay {
public:
    // Configured.
    CameraSettings* CurrCamSettings = nullptr;

    void ToggleMoreGames();
    void CloseMoreGames();
    // Only web addresses (https) are opened; anything else is refused with one line.
    void OpenLink(std::string url);
};

}  // namespace game
