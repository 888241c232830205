#pragma once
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
    eng::Text* DistanceText = nullptr;
    eng::Text* CoinsText = nullptr;
    eng::Text* HiScoreText = nullptr;
    GameStats* stats = nullptr;
    eng::RectTransform* infoStatsHolder = nullptr;
    eng::RectTransform* pauseButtonHolder = nullptr;
    eng::GameObject* chargeMeterHolder = nullptr;
    eng::GameObject* chargeMeterDestination = nullptr;
    eng::Image* MeterBar = nullptr;
    eng::GameObject* meterBarVFX = nullptr;

    void Awake() override;
    void OnEnable() override;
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
    eng::Button* pauseButton = nullptr;
};

}  // namespace game
