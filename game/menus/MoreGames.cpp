/*
 * Slides the more-games panel in and out, points the menu camera to match and hands https links to
 * the platform. The destination is set before the camera event is raised, so a listener that reads
 * it finds the new place.
 */
#include "game/menus/MoreGames.h"

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/platform/Platform.h"
#include "game/core/EventConstants.h"
#include "game/menus/MenuPlace.h"

namespace game {

void MoreGames::ToggleMoreGames() {
    // A toggle that closes the panel, or finds no toggler, stops here and leaves the camera alone.
    if (!ToggleOwnScreen(*this)) return;
    // The panel shares the credits place.
    SendCameraTo(CurrCamSettings, CameraSettings::CamDestination::Credits, *this);
    Raise(EventConstants::CAMERA_MOVED_EVENT_NAME);
}

void MoreGames::CloseMoreGames() {
    ToggleMoreGames();
    SendCameraTo(CurrCamSettings, CameraSettings::CamDestination::Settings, *this);
    Raise(EventConstants::CAMERA_MOVED_EVENT_NAME);
}

void MoreGames::OpenLink(std::string url) {
    if (url.rfind("https://", 0) != 0) {
        eng::Log::Error("ERROR: MoreGames : not a web address, not opened: " + url);
        return;
    }
    eng::Platform::OpenUrl(url);
}

ENG_REFLECT {
    eng::Reflect<MoreGames, ScreenOverlay>("MoreGames")
        .Field("CurrCamSettings", &MoreGames::CurrCamSettings)
        .Op("ToggleMoreGames", &MoreGames::ToggleMoreGames)
        .Op("CloseMoreGames", &MoreGames::CloseMoreGames)
        .Op("OpenLink", &MoreGames::OpenLink);
}

}  // namespace game
