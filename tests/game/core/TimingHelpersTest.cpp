#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/TimeScaler.h"
#include "game/core/WaitForStopWatch.h"

using namespace game;

namespace {

struct TimingTest : ::testing::Test {
    void SetUp() override { eng::Time::Reset(); }
    void TearDown() override { eng::Time::Reset(); }
};

TEST_F(TimingTest, ToggleTimeScaleRestartsAnythingBelowOneAndStopsTheRest) {
    struct Case {
        float before, after;
        const char* logged;
    } cases[] = {{0.0f, 1.0f, "CURR T : 0"},
                 {1.0f, 0.0f, "CURR T : 1"},
                 {0.5f, 1.0f, "CURR T : 0.5"},
                 {2.0f, 0.0f, "CURR T : 2"}};
    for (const Case& c : cases) {
        eng::Time::SetTimeScale(c.before);
        eng::LogCapture log;
        EXPECT_TRUE(TimeScaler::ToggleTimeScale());
        EXPECT_EQ(eng::Time::timeScale(), c.after) << c.before;
        EXPECT_EQ(TimeScaler::CurrTimeScale(), c.before);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, c.logged);
    }
    TimeScaler::SetTimeScale(0.25f);
    EXPECT_EQ(eng::Time::timeScale(), 0.25f);
}

// Waits on a stopwatch in a timed sequence and records the game time at which each wait ended.
struct Waiter : eng::Component {
    WaitForStopWatch watch{2.0f};
    int ended = 0;
    double endedAt = -1;
    eng::Sequence WaitTwice() {
        co_await eng::WaitFor{watch};
        ++ended;
        endedAt = eng::Time::time();
        co_await eng::WaitFor{watch};
        ++ended;
        endedAt = eng::Time::time();
    }
};

struct StopWatchTest : TimingTest {
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    Waiter* w = scene.CreateObject("W")->AddComponent<Waiter>();
    // Frames of 1/16 s: exact in float, so the sums below are exact too.
    static constexpr int kPerSecond = 16;
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * kPerSecond); ++i) loop.Tick(1.0f / kPerSecond);
    }
};

TEST_F(StopWatchTest, PausedInTheMiddleItEndsAfterThreeSecondsAndReArms) {
    w->StartSequence(w->WaitTwice());
    Seconds(1);  // counted
    w->watch.PauseTimer();
    Seconds(1);  // not counted
    EXPECT_EQ(w->ended, 0);
    EXPECT_FLOAT_EQ(w->watch.TimeRemaining(), 1.0f);
    w->watch.UnPauseTimer();
    Seconds(1.0f - 1.0f / kPerSecond);
    EXPECT_EQ(w->ended, 0);
    Seconds(1.0f / kPerSecond);  // remaining time reaches exactly 0: the wait ends in this frame
    EXPECT_EQ(w->ended, 1);
    EXPECT_NEAR(w->endedAt, 3.0, 1e-6);
    EXPECT_FLOAT_EQ(w->watch.TimeRemaining(), 2.0f);

    // The same watch serves the next wait in full.
    Seconds(2.0f - 1.0f / kPerSecond);
    EXPECT_EQ(w->ended, 1);
    Seconds(1.0f / kPerSecond);
    EXPECT_EQ(w->ended, 2);
    EXPECT_NEAR(w->endedAt, 5.0, 1e-6);
}

TEST_F(StopWatchTest, DoesNotCountWhileTimeIsStoppedAndResetRestoresTheFullTime) {
    w->StartSequence(w->WaitTwice());
    Seconds(0.5f);
    eng::Time::SetTimeScale(0);
    Seconds(10);
    EXPECT_EQ(w->ended, 0);
    EXPECT_FLOAT_EQ(w->watch.TimeRemaining(), 1.5f);
    w->watch.ResetTimer();
    EXPECT_FLOAT_EQ(w->watch.TimeRemaining(), 2.0f);
    eng::Time::SetTimeScale(1);
    Seconds(2.0f - 1.0f / kPerSecond);
    EXPECT_EQ(w->ended, 0);
    Seconds(1.0f / kPerSecond);
    EXPECT_EQ(w->ended, 1);
}

// At 60 frames a second, whose delta no float holds exactly, a watch of N seconds still ends on frame
// N x 60, however long it is, and the next wait again.
TEST_F(TimingTest, AtSixtyFramesAWatchEndsOnItsFrame) {
    for (float seconds : {1.0f, 2.0f, 30.0f, 60.0f}) {
        eng::Time::Reset();
        eng::Scene scene;
        eng::FrameLoop loop{scene};
        Waiter* w = scene.CreateObject("W")->AddComponent<Waiter>();
        w->watch = WaitForStopWatch(seconds);
        w->StartSequence(w->WaitTwice());
        const int frames = static_cast<int>(seconds * 60);
        int endedOn[2] = {-1, -1};
        for (int f = 1; f <= 2 * frames + 1 && w->ended < 2; ++f) {
            const int before = w->ended;
            loop.Tick(1.0 / 60.0);
            if (w->ended > before) endedOn[before] = f;
        }
        EXPECT_EQ(endedOn[0], frames) << seconds << " s";
        EXPECT_EQ(endedOn[1], 2 * frames) << seconds << " s";
    }
}

}  // namespace
