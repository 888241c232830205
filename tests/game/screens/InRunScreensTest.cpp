/*
 * Tests the screens shown during and right after a run: the death summary, the pause menu with its
 * countdown, and the rings that show how long a power-up lasts. Most objects are built inactive,
 * wired, and then activated, because activation is what starts their work. Two clocks matter
 * throughout: game time, which pausing stops, and real time, which moves the panels and the
 * countdown. The rig advances frames and records the events raised, so the tests can check both
 * their order and their real time.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/BarrierPowerupData.h"
#include "game/screens/DeathSummary.h"
#include "game/screens/Pause.h"
#include "game/screens/UIDisplayTimers.h"
#include "game/screens/UIPowerupDisplay.h"
#include "tests/game/screens/ScreenTestKit.h"

namespace {

using screenkit::ScreenRig;
namespace ev = game::EventConstants;

eng::Text* Label(ScreenRig& rig, const char* name, eng::GameObject* parent) {
    return rig.Element(name, parent)->AddComponent<eng::Text>();
}

TEST(InRunScreensTest, TheSummaryScoresTheRunAndWritesItsLabelsAsFactors) {
    struct Case {
        int coins, distance, bosses;
        const char* score;
        const char* labels[3];
    };
    // The first case is 120 * 10 + 3 * 100 + 0 * 1000 = 1500. The labels are listed as distance,
    // coins, bosses, while the numbers before them start with the coins.
    const Case cases[] = {
        {3, 120, 0, "1500", {"120 x 10", "3 x 100", "0 x 1000"}},
        {0, 0, 1, "1000", {"0 x 10", "0 x 100", "1 x 1000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // A new rig for each case keeps the coins and kills of one out of the score of the next.
        ScreenRig rig;
        // Inactive until its labels and the run's numbers are in place, because activating it
        // banks the coins at once.
        eng::GameObject* o = rig.Element("DeathSummary", nullptr, false);
        auto* s = o->AddComponent<game::DeathSummary>();
        s->GameStats_ = rig.stats;
        s->OverallStats = rig.persistent;
        s->totalScoreText = Label(rig, "Score", o);
        s->distanceText = Label(rig, "Distance", o);
        s->coinsText = Label(rig, "Coins", o);
        s->bossesKilledText = Label(rig, "Bosses", o);
        rig.stats->UpdateCoins(c.coins);
        rig.stats->UpdateDistance(c.distance);
        for (int i = 0; i < c.bosses; ++i) rig.stats->IncrementBossKills();
        // Read before the screen opens, so that the check below sees exactly what opening added.
        const int balance = rig.persistent->GetTotalCoins();
        o->SetActive(true);  // opening banks the run's coins
        EXPECT_EQ(rig.persistent->GetTotalCoins(), balance + c.coins);
        s->ShowPlayerScore();
        EXPECT_EQ(s->totalScoreText->text, c.score);
        EXPECT_EQ(s->distanceText->text, c.labels[0]);
        EXPECT_EQ(s->coinsText->text, c.labels[1]);
        EXPECT_EQ(s->bossesKilledText->text, c.labels[2]);
    }
}

// The pause screen with its panels and countdown label.
struct PauseRig {
    ScreenRig rig;
    game::Pause* pause = nullptr;
    eng::Text* countdown = nullptr;

    // Leaves the game paused: the last step activates the screen, which sets the time scale to 0.
    // The labels are filled on opening, so the coins and distance have to be set before that.
    PauseRig() {
        eng::GameObject* o = rig.Element("Pause", nullptr, false);
        pause = o->AddComponent<game::Pause>();
        pause->GameEventManager = rig.events;
        pause->stats = rig.stats;
        pause->InfoSheet = rig.Element("InfoSheet", o);
        pause->Settings = rig.Element("Settings", o);
        pause->DistanceText = Label(rig, "Distance", o);
        pause->CoinsText = Label(rig, "Coins", o);
        pause->MeterBar = rig.Element("Meter", o)->AddComponent<eng::Image>();
        countdown = Label(rig, "Countdown", o);
        // The tests take the label's active state as the sign of a running countdown, so it has to
        // start hidden.
        countdown->gameObject()->SetActive(false);
        pause->CountdownText = countdown;
        rig.stats->UpdateCoins(4);
        rig.stats->UpdateDistance(77);
        o->SetActive(true);
    }
};

TEST(InRunScreensTest, PausingStopsGameTimeAndShowsTheRunWhilePanelsSlideInRealTime) {
    PauseRig p;
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_EQ(p.pause->CoinsText->text, "4");
    EXPECT_EQ(p.pause->DistanceText->text, "0077m");
    // The panels reach x = 0 and x = 450 although game time stays at 0, so their slide must run on
    // real time.
    p.rig.Seconds(0.3f);
    EXPECT_FLOAT_EQ(p.pause->InfoSheet->transform().localPosition().x, 0);
    EXPECT_FLOAT_EQ(p.pause->Settings->transform().localPosition().x, 450);
    EXPECT_EQ(eng::Time::time(), 0);
}

// Samples every frame and notes each new digit with its scale. Game time must stay at 0 up to the
// resume event, and the event must come once, about 3 s of real time after the first press.
TEST(InRunScreensTest, ResumeCountsThreeTwoOneInRealTimeThenResumesOnce) {
    PauseRig p;
    p.rig.Frames(3);
    const double pressed = eng::Time::unscaledTime();
    p.pause->ResumeGame();
    p.pause->ResumeGame();  // a second press during the countdown does nothing
    std::vector<std::string> shown;
    std::vector<float> scales;  // of each digit in its first frame
    for (int frame = 0; frame < 200; ++frame) {
        p.rig.Frames(1);
        // A digit is noted in the first frame it is visible with a new text. Testing for an empty
        // list first matters, as back() may not be called on one.
        if (p.countdown->gameObject()->activeSelf() && (shown.empty() || shown.back() != p.countdown->text)) {
            shown.push_back(p.countdown->text);
            scales.push_back(p.countdown->transform().localScale().x);
        }
        if (p.rig.Count(ev::RESUME_CLICK_EVENT_NAME) == 0) {
            EXPECT_EQ(eng::Time::timeScale(), 0);
            EXPECT_EQ(eng::Time::time(), 0);  // frozen throughout
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    // Every digit starts large, though the last one's shrink ends in the frame the next one starts.
    for (float s : scales) EXPECT_GT(s, 4.5f);
    // Has to be an ASSERT: with no event recorded, the trace could be empty and the back() below
    // would be undefined.
    ASSERT_EQ(p.rig.Count(ev::RESUME_CLICK_EVENT_NAME), 1);
    EXPECT_NEAR(p.rig.trace.back().realTime - pressed, 3.0f, 0.07f);  // each wait ends on a frame
    EXPECT_EQ(eng::Time::timeScale(), 1);
    EXPECT_FALSE(p.countdown->gameObject()->activeSelf());
}

TEST(InRunScreensTest, LosingFocusDuringTheCountdownGoesBackToThePauseMenu) {
    PauseRig p;
    p.pause->ResumeGame();
    // Half way through the three seconds, so the loss of focus falls inside the countdown.
    p.rig.Seconds(1.5f);
    p.rig.scene.ApplicationPause(true);
    EXPECT_FALSE(p.countdown->gameObject()->activeSelf());
    p.rig.scene.ApplicationPause(false);
    // Five seconds is longer than a whole countdown, so one that was merely suspended would have
    // finished and raised the event.
    p.rig.Seconds(5);  // coming back waits for another press of resume
    EXPECT_EQ(p.rig.Count(ev::RESUME_CLICK_EVENT_NAME), 0);
    EXPECT_EQ(eng::Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(p.pause->InfoSheet->transform().localPosition().x, 0);
    p.pause->ResumeGame();
    // The new press has to count the full 3 s again. The time already spent before the
    // interruption is not credited.
    p.rig.Seconds(3.1f);
    EXPECT_EQ(p.rig.Count(ev::RESUME_CLICK_EVENT_NAME), 1);
    EXPECT_EQ(eng::Time::timeScale(), 1);
}

TEST(InRunScreensTest, RestartAndQuitFromPauseWaitOneFadeWithTimeRunningAgain) {
    {
        PauseRig p;
        const double pressed = eng::Time::unscaledTime();
        p.pause->RestartGame();
        p.rig.Seconds(0.5f);
        ASSERT_EQ(p.rig.Count(ev::RESTART_CLICK_EVENT_NAME), 1);
        // The event follows the press by 0.35 s of real time, although the press came while game
        // time was stopped.
        EXPECT_NEAR(p.rig.trace.back().realTime - pressed, 0.35f, 0.02f);
        EXPECT_EQ(eng::Time::timeScale(), 1);
    }
    {
        PauseRig p;
        p.pause->QuitGame();
        p.rig.Seconds(0.5f);
        // Comparing the whole list fixes the order, quit before the music change, and also shows
        // that no other event was recorded.
        EXPECT_EQ(p.rig.Names(),
                  (std::vector<std::string>{ev::QUIT_CLICK_EVENT_NAME, ev::MUSIC_CHANGE_EVENT_NAME}));
        EXPECT_EQ(eng::Time::timeScale(), 1);
    }
}

// A timer ring with its fill image.
struct RingRig {
    ScreenRig rig;
    game::UIDisplayTimers* timer = nullptr;
    eng::Image* fill = nullptr;

    RingRig() {
        eng::GameObject* o = rig.Element("MagnetRing", nullptr, false);
        // Starts at zero size, so a scale of 1 later proves that the ring grew when it was
        // activated.
        o->transform().SetLocalScale({0, 0, 1});
        fill = rig.Element("Fill", o)->AddComponent<eng::Image>();
        timer = o->AddComponent<game::UIDisplayTimers>();
        timer->timerRing = fill;
    }
};

TEST(InRunScreensTest, ARingGrowsInEmptiesOnGameTimeAndStandsStillWhilePaused) {
    RingRig r;
    // The duration is set while the ring is still inactive, so activation starts it with 7 s to
    // run.
    r.timer->SetTimerData(7);
    r.timer->gameObject()->SetActive(true);
    r.rig.Seconds(0.6f);
    EXPECT_FLOAT_EQ(r.timer->transform().localScale().x, 1);
    // Together with the 0.6 s above this is 3.5 s, half of 7, so 3.5 s remain and the fill stands
    // at 0.5.
    r.rig.Seconds(2.9f);  // half way
    EXPECT_NEAR(r.timer->currTime, 3.5f, 0.05f);
    EXPECT_NEAR(r.fill->fillAmount, 0.5f, 0.03f);
    eng::Time::SetTimeScale(0);
    const float frozen = r.fill->fillAmount;
    // Two seconds of frames at time scale 0 must cost the timer nothing. The 4 s after it are then
    // just enough: 3.5 s left over plus 0.5 s of shrinking.
    r.rig.Seconds(2);
    EXPECT_NEAR(r.timer->currTime, 3.5f, 0.05f);
    EXPECT_NEAR(r.fill->fillAmount, frozen, 0.01f);
    eng::Time::SetTimeScale(1);
    r.rig.Seconds(4.0f);  // out of time: shrinks for 0.5 s, then hides
    EXPECT_FALSE(r.timer->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(r.timer->transform().localScale().x, 0);
}

TEST(InRunScreensTest, ForceStopShrinksAndHidesTheRingWithinHalfASecond) {
    RingRig r;
    r.timer->SetTimerData(10);
    r.timer->gameObject()->SetActive(true);
    r.rig.Seconds(1);
    // About 9 of the 10 s remain, so it is this call and not the timer running out that ends the
    // ring. It stays visible for the shrink and is hidden after about half a second.
    r.timer->ForceStop();
    r.rig.Frames(1);
    EXPECT_TRUE(r.timer->gameObject()->activeSelf());
    r.rig.Seconds(0.52f);
    EXPECT_FALSE(r.timer->gameObject()->activeSelf());
}

TEST(InRunScreensTest, ThePowerupDisplayStartsARingAtItsPowerupsFullDuration) {
    RingRig r;
    auto* barrier = r.rig.assets.Create<game::BarrierPowerupData>("BarrierPowerup");
    auto* display = r.rig.Element("Timers")->AddComponent<game::UIPowerupDisplay>();
    display->barrierTimer = r.timer->gameObject();
    display->barrierData = barrier;
    display->SetBarrierTimerState(true);
    EXPECT_TRUE(r.timer->gameObject()->activeSelf());
    // Compared with the power-up's own duration instead of a fixed number, so the test holds when
    // that value is tuned.
    EXPECT_FLOAT_EQ(r.timer->startTime, static_cast<float>(barrier->GetBarrierDuration()));
    EXPECT_FLOAT_EQ(r.timer->currTime, static_cast<float>(barrier->GetBarrierDuration()));
    // Switching off hides the ring in the same call, without the shrink that ForceStop plays.
    display->SetBarrierTimerState(false);
    EXPECT_FALSE(r.timer->gameObject()->activeSelf());
}

}  // namespace
