/*
 * Runs the display shown during play. The numbers live in GameStats, and this screen hands it the
 * labels and the meter to write to, so the refresh methods do nothing when stats is not set.
 * Enabling and disabling the screen slides its two holders in and out, while pause and death leave
 * as events for others to act on. Awake has to find the pause button before the pause control can
 * have an effect.
 */
#include "game/screens/GameScreen.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventConstants.h"
#include "game/core/GameStats.h"

namespace game {

namespace {

// The tween reads x through the first function and writes it through the second. The y is read
// afresh at each step, so a vertical change made during the slide is kept.
void SlideX(eng::RectTransform* rect, float x, float seconds) {
    if (!rect) return;
    eng::Tween::To(
        rect->gameObject(), [rect] { return rect->anchoredPosition().x; },
        [rect](float v) {
            rect->SetAnchoredPosition({v, rect->anchoredPosition().y});
        },
        x, seconds);
}

}  // namespace

void GameScreen::Awake() {
    // Only the holder is configured and the button is found beneath it. Without a button, losing
    // focus does not pause and TogglePauseControl does nothing.
    if (pauseButtonHolder)
        pauseButton = pauseButtonHolder->gameObject()->GetComponentInChildren<eng::Button>(true);
    UpdateHiScoreText();
}

void GameScreen::OnEnable() {
    ToggleGameUI(true);
}

void GameScreen::OnApplicationPause(bool paused) {
    // Getting the focus back arrives with paused false and is ignored, so the run is not resumed
    // from here.
    if (!paused || !gameObject()->activeInHierarchy()) return;
    // A button switched off through TogglePauseControl blocks this automatic pause as well as the
    // player's own press.
    if (pauseButton && pauseButton->IsInteractable()) EnablePause();
}

void GameScreen::OnDisable() {
    ToggleGameUI(false);
}

void GameScreen::DisableAllOtherScreens() {
    ScreenOverlay::DisableAllOtherScreens();
}

void GameScreen::ToggleGameUI(bool toggle) {
    // The holders leave in opposite directions: hiding takes the stats to x -300 and the pause
    // button to x 200, and showing brings both back to 0, each over 3.5 seconds.
    SlideX(infoStatsHolder, toggle ? 0.0f : INFO_HIDDEN_X, SLIDE_SECONDS);
    SlideX(pauseButtonHolder, toggle ? 0.0f : PAUSE_HIDDEN_X, SLIDE_SECONDS);
}

void GameScreen::EnablePause() {
    Raise(EventConstants::PAUSE_EVENT_NAME);
}

void GameScreen::ExecuteDeath() {
    Raise(EventConstants::DEATH_EVENT_NAME);
}

void GameScreen::UpdateCoinText() {
    if (stats) stats->UpdateCoinText(CoinsText);
}

void GameScreen::TweenCoinText() {
    // CoinsText is tested here because it is dereferenced to reach its object; the text refreshes
    // pass the reference on as it is.
    if (stats && CoinsText) stats->TweenCoinText(CoinsText->gameObject());
}

void GameScreen::UpdateDistanceText() {
    if (stats) stats->UpdateDistanceText(DistanceText);
}

void GameScreen::UpdateHiScoreText() {
    if (stats) stats->UpdateHiScoreText(HiScoreText);
}

void GameScreen::UpdateMeterBar() {
    if (stats) stats->UpdateMeterBar(MeterBar, true);
}

void GameScreen::ResetMeterBar() {
    if (stats) stats->ResetMeterBar(MeterBar);
}

void GameScreen::ToggleMeterBarVFX() {
    if (!meterBarVFX) return;
    // Flips the object's own active flag, not its state in the hierarchy, so calls keep
    // alternating even while a parent is inactive.
    const bool on = !meterBarVFX->activeSelf();
    meterBarVFX->SetActive(on);
    // The particle system is optional. The object is already active when Play is called.
    if (auto* glow = meterBarVFX->GetComponent<eng::ParticleSystem>()) {
        if (on)
            glow->Play();
        else
            glow->Stop();
    }
}

void GameScreen::ResetGameElements() {
    // The stats are reset before the refreshes, which would otherwise write the finished run's
    // values back onto the labels.
    if (stats) stats->ResetStats();
    UpdateCoinText();
    UpdateDistanceText();
    UpdateMeterBar();
    UpdateHiScoreText();
}

void GameScreen::TogglePauseControl(bool toggle) {
    if (pauseButton) pauseButton->SetInteractable(toggle);
}

void GameScreen::ToggleChargeMeter(bool toggle) {
    // Both objects are needed: one is moved and the other only marks where it should rest.
    if (!chargeMeterHolder || !chargeMeterDestination) return;
    eng::Transform& meter = chargeMeterHolder->transform();
    eng::Tween::ShakePosition(meter, 3.0f, 20.0f, 35, 15.0f, false, true);
    // The target is measured from the destination, not from the meter, so repeated calls do not
    // add up. With the destination at y 900, showing moves the meter to 900 and hiding to 1200.
    const float y = chargeMeterDestination->transform().position().y + (toggle ? 0.0f : 300.0f);
    // Starts at once and runs alongside the shake on the same transform instead of waiting for it
    // to finish.
    eng::Tween::MoveY(meter, y, 4.0f).SetEase(eng::Ease::OutCirc);
}

ENG_REFLECT {
    eng::Reflect<GameScreen, ScreenOverlay>("GameScreen")
        .Field("DistanceText", &GameScreen::DistanceText)
        .Field("CoinsText", &GameScreen::CoinsText)
        .Field("HiScoreText", &GameScreen::HiScoreText)
        .Field("stats", &GameScreen::stats)
        .Field("infoStatsHolder", &GameScreen::infoStatsHolder)
        .Field("pauseButtonHolder", &GameScreen::pauseButtonHolder)
        .Field("chargeMeterHolder", &GameScreen::chargeMeterHolder)
        .Field("chargeMeterDestination", &GameScreen::chargeMeterDestination)
        .Field("MeterBar", &GameScreen::MeterBar)
        .Field("meterBarVFX", &GameScreen::meterBarVFX)
        .Op("ToggleGameUI", &GameScreen::ToggleGameUI)
        .Op("EnablePause", &GameScreen::EnablePause)
        .Op("ExecuteDeath", &GameScreen::ExecuteDeath)
        .Op("UpdateCoinText", &GameScreen::UpdateCoinText)
        .Op("TweenCoinText", &GameScreen::TweenCoinText)
        .Op("UpdateDistanceText", &GameScreen::UpdateDistanceText)
        .Op("UpdateHiScoreText", &GameScreen::UpdateHiScoreText)
        .Op("UpdateMeterBar", &GameScreen::UpdateMeterBar)
        .Op("ResetMeterBar", &GameScreen::ResetMeterBar)
        .Op("ToggleMeterBarVFX", &GameScreen::ToggleMeterBarVFX)
        .Op("ResetGameElements", &GameScreen::ResetGameElements)
        .Op("TogglePauseControl", &GameScreen::TogglePauseControl)
        .Op("ToggleChargeMeter", &GameScreen::ToggleChargeMeter);
}

}  // namespace game
