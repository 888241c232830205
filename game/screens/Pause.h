#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "engine/tween/TweenHandle.h"
#include "game/screens/ScreenOverlay.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace game {

class GameStats;

// The pause menu: game time stops while it is open; resume counts 3-2-1 in real time first, restart and
// quit wait one fade. Its panels slide in real time, since game time stands still under them.
class Pause : public ScreenOverlay {
public:
    static constexpr float PANEL_SECONDS = 0.25f;
    static constexpr float COUNTDOWN_SECONDS = 3.0f;

    // Configured.
    eng::Ref<eng::Text> DistanceText;
    eng::Ref<eng::Text> CoinsText;
    eng::Ref<eng::Image> MeterBar;
    GameStats* stats = nullptr;
    eng::Ref<eng::GameObject> InfoSheet;
    eng::Ref<eng::GameObject> Settings;
    eng::Ref<eng::Text> CountdownText;
    float countdownTimer = 3;
    // Where the panels rest, in local x: open (InfoSheet, Settings) and slid out. The scene sets the
    // slid-out place beyond the screen's edge for its layout.
    float InfoSheetOpenX = 0;
    float SettingsOpenX = 450;
    float ClosedX = -500;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Losing focus during the countdown goes back to the pause menu: the run waits for another resume.
    void OnApplicationPause(bool paused) override;

    void PauseAnimations();
    void ResumeGame();
    void RaiseResumeEvent();
    void RestartGame();
    void QuitGame();
    void SFXClick();
    void MusicClick();

    // True from a press of resume, restart or quit until its sequence ends: further presses do nothing.
    bool IsLeaving() const { return leaving; }

private:
    void SlidePanels(float infoX, float settingsX);
    eng::Sequence Countdown();
    eng::Sequence LeaveAfterFade(bool quit);

    eng::Vec3 countdownScale{1, 1, 1};
    eng::TweenHandle countdownTween;
    eng::SequenceHandle countdown;
    bool counting = false;  // the countdown's sequence runs
    bool leaving = false;
};

}  // namespace game
