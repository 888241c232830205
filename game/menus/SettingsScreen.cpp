/*
 * Turns the settings buttons into game events and slides the settings panel. It keeps no open flag
 * of its own: the ScreenToggler beside it holds that state. Most handlers just raise an event and
 * leave the work to whoever listens, while closing also moves the camera and the panel.
 */
#include "game/menus/SettingsScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/EventConstants.h"
#include "game/menus/MenuPlace.h"
#include "game/screens/DeathSummary.h"
#include "game/screens/ScreenToggler.h"

namespace game {

void SettingsScreen::ToggleSettings() {
    ToggleOwnScreen(*this);
}

bool SettingsScreen::IsOpen() const {
    // Without a toggler the panel counts as closed, and nothing is logged here, unlike in
    // ToggleSettings.
    auto* toggler = gameObject()->GetComponent<ScreenToggler>();
    return toggler && toggler->GetToggleState();
}

void SettingsScreen::CloseSettings() {
    Raise(EventConstants::SETTINGS_CLOSE_EVENT_NAME);
    // The destination has to be in place before the camera event, or a listener reading it would
    // still see the old place.
    SendCameraTo(CurrCamSettings, CameraSettings::CamDestination::Title, *this);
    Raise(EventConstants::CAMERA_MOVED_EVENT_NAME);
    // This flips the panel rather than forcing it shut, so CloseSettings expects to be called
    // while the panel is open.
    ToggleSettings();
}

void SettingsScreen::MoreGamesClickedEvent() {
    Raise(EventConstants::MORE_GAMES_EVENT_NAME);
    eng::Log::Info("MoreGamesClickedEvent");
}

void SettingsScreen::CreditsClickedEvent() {
    Raise(EventConstants::CREDITS_EVENT_NAME);
    eng::Log::Info("CreditsClickedEvent");
}

// Raises the same close event as CloseSettings, but moves neither the camera nor the panel itself.
void SettingsScreen::BackClickedEvent() {
    Raise(EventConstants::SETTINGS_CLOSE_EVENT_NAME);
    eng::Log::Info("backClickedEvent");
}

void SettingsScreen::SFXClickedEvent() {
    Raise(EventConstants::SFX_STATE_EVENT_NAME);
    eng::Log::Info("sFXClickedEvent");
}

void SettingsScreen::MusicClickedEvent() {
    Raise(EventConstants::MUSIC_STATE_EVENT_NAME);
}

void SettingsScreen::PlayUIAudio() {
    PlaySelectedUIAudio(*this, GameEventManager);
}

ENG_REFLECT {
    eng::Reflect<SettingsScreen, ScreenOverlay>("SettingsScreen")
        .Field("CurrCamSettings", &SettingsScreen::CurrCamSettings)
        .Op("ToggleSettings", &SettingsScreen::ToggleSettings)
        .Op("CloseSettings", &SettingsScreen::CloseSettings)
        .Op("MoreGamesClickedEvent", &SettingsScreen::MoreGamesClickedEvent)
        .Op("CreditsClickedEvent", &SettingsScreen::CreditsClickedEvent)
        .Op("BackClickedEvent", &SettingsScreen::BackClickedEvent)
        .Op("SFXClickedEvent", &SettingsScreen::SFXClickedEvent)
        .Op("MusicClickedEvent", &SettingsScreen::MusicClickedEvent)
        .Op("PlayUIAudio", &SettingsScreen::PlayUIAudio);
}

}  // namespace game
