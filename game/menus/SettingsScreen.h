#pragma once
#include "game/screens/ScreenOverlay.h"

namespace game {

class CameraSettings;

// The settings place: the sound switches (the same events as the pause menu's, so the audio manager
// keeps them in settings.json) and the ways to the credits and more games. Further switches go in its
// panel beside the sound ones.
class SettingsScreen : public ScreenOverlay {
public:
    // Configured.
    CameraSettings* CurrCamSettings = nullptr;

    void ToggleSettings();
    void CloseSettings();
    void MoreGamesClickedEvent();
    void CreditsClickedEvent();
    void BackClickedEvent();
    void SFXClickedEvent();
    void MusicClickedEvent();
    void PlayUIAudio();
    bool IsOpen() const;
};

}  // namespace game
