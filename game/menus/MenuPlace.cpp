/*
 * Gives the menu screens two shared steps, each of which logs one error line and carries on when
 * the piece it needs is not there.
 */
#include "game/menus/MenuPlace.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/screens/ScreenToggler.h"

namespace game {

void SendCameraTo(CameraSettings* settings, CameraSettings::CamDestination dest,
                  const eng::Component& screen) {
    if (settings)
        settings->CurrCamDestination = dest;
    else
        eng::Log::Error(std::string("ERROR: ") + screen.TypeName() + " has no CurrCamSettings");
}

bool ToggleOwnScreen(eng::Component& screen) {
    auto* toggler = screen.gameObject()->GetComponent<ScreenToggler>();
    if (!toggler) {
        eng::Log::Error(std::string("ERROR: ") + screen.TypeName() + " has no ScreenToggler beside it");
        return false;
    }
    // The state is read before the toggle: a panel that was closed is one this call opens.
    const bool opening = !toggler->GetToggleState();
    toggler->ToggleScreen();
    return opening;
}

}  // namespace game
