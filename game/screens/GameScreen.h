#pragma once
#include "engine/core/Ref.h"
#include "game/screens/ScreenOverlay.h"

namespace eng {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace game {

class GameStats;

// The heads-up display: distance, coins, best distance, the boss charge meter and the pause button.
class GameScreen : public ScreenOverlay {
public:
    static constexpr float SLIDE_SECONDS = 3.5f;
    static constexpr float INFO_HIDDEN_X = -300.0f;
    static constexpr float PAUSE_HIDDEN_X = 200.0f;

    // Configured.
    eng::Ref<eng::Text> DistanceText;
    eng::Ref<eng::Text> CoinsText;
    eng::Ref<eng::Text> HiScoreText;
    GameStats* stats = nullptr;
    eng::Ref<eng::RectTransform> infoStatsHolder;
    eng::Ref<eng::RectTransform> pauseButtonHolder;
    eng::Ref<eng::GameObject> chargeMeterHolder;
    eng::Ref<eng::GameObject> chargeMeterDestination;
    eng::Ref<eng::Image> MeterBar;
    eng::Ref<eng::GameObject> meterBarVFX;

    void Awake() override;
    void OnEnable() override;
    // A run that loses focus (another window, the phone's home key) pauses at once.
    void OnApplicationPause(bool paused) override;
    void OnDisable() override;
    void DisableAllOtherScreens() override;

    void ToggleGameUI(bool toggle);
    void EnablePause();
    void ExecuteDeath();
    void UpdateCoinText();
    void TweenCoinText();
    void UpdateDistanceText();
    void UpdateHiScoreText();
    void UpdateMeterBar();
    void ResetMeterBar();
    void ToggleMeterBarVFX();
    void ResetGameElements();
    void TogglePauseControl(bool toggle);
    void ToggleChargeMeter(bool toggle);

private:
    eng::Ref<eng::Button> pauseButton;
};

}  // namespace game
