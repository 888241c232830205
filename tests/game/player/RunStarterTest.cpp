#include <gtest/gtest.h>

#include "game/player/RunStarter.h"
#include "tests/game/player/PlayerTestKit.h"

namespace {

struct Starter : ::testing::Test {
    testkit::EventProbe events;  // its assets outlive the scene, whose teardown still unregisters listeners
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    game::RunStarter* starter = nullptr;

    void SetUp() override {
        eng::Time::Reset();
        eng::Input::Reset();
        game::RunStarter::autoStart = false;
        events.Listen(scene, {"StartClickEvent", "RestartClickEvent"});
        starter = scene.CreateObject("RunStarter")->AddComponent<game::RunStarter>();
        starter->GameEventManager = events.manager;
    }
    void TearDown() override {
        game::RunStarter::autoStart = false;
        game::RunStarter::autoRestart = false;
        eng::Input::Reset();
    }
    void Frame(bool space = false, bool touchBegan = false) {
        auto& s = eng::Input::Mutable();
        s.keysDown[static_cast<size_t>(eng::Key::Space)] = space;
        s.touchCount = touchBegan ? 1 : 0;
        s.touches[0] = {0, {100, 100}, eng::TouchPhase::Began};
        loop.Tick(1.0f / 60);
    }
};

}  // namespace

TEST_F(Starter, KeyOrNewTouchStartsOnceUntilTheRunEnds) {
    testkit::Frames(loop, 5);
    EXPECT_EQ(events.Count("StartClickEvent"), 0);
    Frame(true);
    EXPECT_EQ(events.Count("StartClickEvent"), 1);
    Frame(true);
    Frame(false, true);
    EXPECT_EQ(events.Count("StartClickEvent"), 1);  // running: presses are the game's now
    starter->MarkStopped();
    Frame(false, true);
    EXPECT_EQ(events.Count("StartClickEvent"), 2);
}

TEST_F(Starter, AutoStartRaisesAtTheFirstFrameOnly) {
    game::RunStarter::autoStart = true;
    testkit::Frames(loop, 3);
    EXPECT_EQ(events.Count("StartClickEvent"), 1);
    starter->MarkStopped();
    testkit::Frames(loop, 3);
    EXPECT_EQ(events.Count("StartClickEvent"), 1);
}

TEST_F(Starter, AfterADeathAPressOrTheAutopilotRestartsThenStartsAgain) {
    for (bool automatic : {false, true}) {
        game::RunStarter::autoRestart = automatic;
        int starts = events.Count("StartClickEvent"), restarts = events.Count("RestartClickEvent");
        Frame(true);
        EXPECT_EQ(events.Count("StartClickEvent"), starts + 1);
        starter->MarkDead();
        Frame(true);  // too soon after the death: nothing
        EXPECT_EQ(events.Count("RestartClickEvent"), restarts);
        for (int f = 0; f < 95; ++f) Frame();  // past the restart delay
        if (!automatic) {
            EXPECT_EQ(events.Count("RestartClickEvent"), restarts);  // waits for a press
            Frame(true);
        }
        EXPECT_EQ(events.Count("RestartClickEvent"), restarts + 1);
        EXPECT_EQ(events.Count("StartClickEvent"), starts + 1);
        for (int f = 0; f < 35; ++f) Frame();
        EXPECT_EQ(events.Count("StartClickEvent"), starts + 2);
        EXPECT_TRUE(starter->isRunning());
        starter->MarkStopped();
    }
}
