/*
 * Stops game time when the menu is enabled, fills in the run's figures and slides the panels into
 * view. Resume, restart and quit share the leaving flag, so the first press wins; each slides the
 * panels out and starts a sequence that waits in real time before it touches the time scale and
 * raises events. OnApplicationPause can call off the countdown halfway and put the menu back in
 * its open state.
 */
#include "game/screens/Pause.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/data/Reflect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventConstants.h"
#include "game/core/GameStats.h"
#include "game/core/TimeScaler.h"
#include "game/screens/ScreenFader.h"

namespace game {

namespace {

// MoveLocal takes a whole position, so y and z are read from the panel at the call and only x
// changes. A null panel is skipped.
void SlideLocalX(eng::GameObject* panel, float x) {
    if (!panel) return;
    eng::Transform& t = panel->transform();
    eng::Vec3 to = t.localPosition();
    to.x = x;
    eng::Tween::MoveLocal(t, to, Pause::PANEL_SECONDS).SetRealTime(true);
}

}  // namespace

// The countdown changes the text's scale, so the configured one is kept here first; each step
// starts at five times this value.
void Pause::Awake() {
    if (CountdownText) countdownScale = CountdownText->transform().localScale();
}

void Pause::OnEnable() {
    leaving = false;
    counting = false;
    if (stats) {
        stats->UpdateCoinText(CoinsText);
        stats->UpdateDistanceText(DistanceText);
        stats->UpdateMeterBar(MeterBar, false);
    }
    TimeScaler::SetTimeScale(0);
    PauseAnimations();
}

void Pause::OnDisable() {
    SlidePanels(ClosedX, ClosedX);
}

void Pause::SlidePanels(float infoX, float settingsX) {
    SlideLocalX(InfoSheet, infoX);
    SlideLocalX(Settings, settingsX);
}

void Pause::PauseAnimations() {
    SlidePanels(InfoSheetOpenX, SettingsOpenX);
}

// leaving stays set after the countdown has ended; OnEnable clears it the next time the menu
// opens.
void Pause::ResumeGame() {
    if (leaving) return;
    leaving = true;
    SlidePanels(ClosedX, ClosedX);
    counting = true;
    countdown = StartSequence(Countdown());
}

void Pause::OnApplicationPause(bool paused) {
    if (!paused || !counting || !gameObject()->activeInHierarchy()) return;
    // Left running, the sequence would reach RaiseResumeEvent and start game time while the
    // application is paused.
    StopSequence(countdown);
    counting = false;
    countdownTween.Kill();
    if (CountdownText) CountdownText->gameObject()->SetActive(false);
    leaving = false;
    TimeScaler::SetTimeScale(0);
    PauseAnimations();
}

eng::Sequence Pause::Countdown() {
    if (CountdownText) CountdownText->gameObject()->SetActive(true);
    countdownTimer = COUNTDOWN_SECONDS;
    // Three passes show 3, 2 and 1: the timer starts at 3.0 and loses 1 after each real second,
    // and at 0 the loop ends without showing it.
    while (countdownTimer > 0) {
        if (CountdownText) {
            CountdownText->SetNumber(std::lround(countdownTimer));
            CountdownText->CrossFadeAlpha(0, 0, true);
            // The last step's scale may end in this very frame; it must not write over this one's start.
            countdownTween.Kill();
            eng::Transform& t = CountdownText->transform();
            // The number shrinks from five times its size to the configured one in the same second
            // in which its alpha rises from 0 to 1.
            t.SetLocalScale(countdownScale * 5.0f);
            countdownTween = eng::Tween::ScaleTo(t, countdownScale, 1.0f).SetRealTime(true);
            CountdownText->CrossFadeAlpha(1, 1.0f, true);
        }
        co_await eng::WaitRealSeconds{1.0f};
        countdownTimer -= 1;
    }
    if (CountdownText) CountdownText->gameObject()->SetActive(false);
    counting = false;
    RaiseResumeEvent();
}

// Time runs again before the event goes out, so its handlers start with the scale already at 1.
void Pause::RaiseResumeEvent() {
    TimeScaler::SetTimeScale(1);
    Raise(EventConstants::RESUME_CLICK_EVENT_NAME);
}

eng::Sequence Pause::LeaveAfterFade(bool quit) {
    // The wait must be in real time: at time scale 0 a wait in game time would not end.
    co_await eng::WaitRealSeconds{ScreenFader::FadeDuration};
    TimeScaler::ToggleTimeScale();
    if (quit) {
        Raise(EventConstants::QUIT_CLICK_EVENT_NAME);
        Raise(EventConstants::MUSIC_CHANGE_EVENT_NAME);
    } else {
        Raise(EventConstants::RESTART_CLICK_EVENT_NAME);
    }
}

void Pause::RestartGame() {
    if (leaving) return;
    leaving = true;
    SlidePanels(ClosedX, ClosedX);
    StartSequence(LeaveAfterFade(false));
}

void Pause::QuitGame() {
    if (leaving) return;
    leaving = true;
    SlidePanels(ClosedX, ClosedX);
    StartSequence(LeaveAfterFade(true));
}

void Pause::SFXClick() {
    Raise(EventConstants::SFX_STATE_EVENT_NAME);
}

void Pause::MusicClick() {
    Raise(EventConstants::MUSIC_STATE_EVENT_NAME);
}

ENG_REFLECT {
    eng::Reflect<Pause, ScreenOverlay>("Pause")
        .Field("DistanceText", &Pause::DistanceText)
        .Field("CoinsText", &Pause::CoinsText)
        .Field("MeterBar", &Pause::MeterBar)
        .Field("stats", &Pause::stats)
        .Field("InfoSheet", &Pause::InfoSheet)
        .Field("Settings", &Pause::Settings)
        .Field("CountdownText", &Pause::CountdownText)
        .Field("countdownTimer", &Pause::countdownTimer)
        .Field("InfoSheetOpenX", &Pause::InfoSheetOpenX)
        .Field("SettingsOpenX", &Pause::SettingsOpenX)
        .Field("ClosedX", &Pause::ClosedX)
        .Op("PauseAnimations", &Pause::PauseAnimations)
        .Op("ResumeGame", &Pause::ResumeGame)
        .Op("RaiseResumeEvent", &Pause::RaiseResumeEvent)
        .Op("RestartGame", &Pause::RestartGame)
        .Op("QuitGame", &Pause::QuitGame)
        .Op("SFXClick", &Pause::SFXClick)
        .Op("MusicClick", &Pause::MusicClick);
}

}  // namespace game
