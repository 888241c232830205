/*
 * Runs a RunStarter inside a small scene and checks which presses raise the start and restart
 * channels, and when. The fixture's probe records the raises, Frame feeds one frame of input, and
 * the tests report the end of a run through MarkStopped or MarkDead. After a stop the next press
 * starts at once, while after a death a delay, a press and a restart come first.
 */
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
        // The flag is static and outlives the fixture, so it is cleared here and again in
        // TearDown; otherwise one test's auto start would leak into the next.
        game::RunStarter::autoStart = false;
        events.Listen(scene, {"StartClickEvent", "RestartClickEvent"});
        starter = scene.CreateObject("RunStarter")->AddComponent<game::RunStarter>();
        starter->GameEventManager = events.manager;
    }
    void TearDown() override {
        game::RunStarter::autoStart = false;
        eng::Input::Reset();
    }
    enum class Press { None, Space, Return, Touch, Click };
    // Rebuilds the whole input state before the tick, so a press lasts exactly one frame and
    // nothing is held over from the call before.
    void Frame(Press press = Press::None) {
        auto& s = eng::Input::Mutable();
        s = {};
        s.keysDown[static_cast<size_t>(eng::Key::Space)] = press == Press::Space;
        s.keysDown[static_cast<size_t>(eng::Key::Return)] = press == Press::Return;
        s.mouseDown[0] = s.mouse[0] = press == Press::Click;
        s.touchCount = press == Press::Touch ? 1 : 0;
        s.touches[0] = {0, {100, 100}, eng::TouchPhase::Began};
        loop.Tick(1.0f / 60);
    }
    // Frame(true) binds here and means a Space press.
    void Frame(bool space) { Frame(space ? Press::Space : Press::None); }
};

}  // namespace

TEST_F(Starter, TheTitleWaitsUntilAKeyTapOrClickStartsOnce) {
    int titles = 0;
    starter->OnTitle.Add([&] { ++titles; });
    testkit::Frames(loop, 5);
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(events.Count("StartClickEvent"), 0);
    EXPECT_TRUE(starter->WaitsForPress());
    int starts = 0;
    for (Press press : {Press::Space, Press::Return, Press::Touch, Press::Click}) {
        Frame(press);
        EXPECT_EQ(events.Count("StartClickEvent"), ++starts) << static_cast<int>(press);
        EXPECT_FALSE(starter->WaitsForPress());
        Frame(Press::Space);
        Frame(Press::Click);
        EXPECT_EQ(events.Count("StartClickEvent"), starts);  // running: presses are the game's now
        starter->MarkStopped();
    }
    EXPECT_EQ(titles, 1);
}

// The flag stays true throughout, so the unchanged count after MarkStopped shows that stopping
// does not make it fire again.
TEST_F(Starter, AutoStartRaisesAtTheFirstFrameOnly) {
    game::RunStarter::autoStart = true;
    testkit::Frames(loop, 3);
    EXPECT_EQ(events.Count("StartClickEvent"), 1);
    starter->MarkStopped();
    testkit::Frames(loop, 3);
    EXPECT_EQ(events.Count("StartClickEvent"), 1);
}

TEST_F(Starter, AfterADeathAPressRestartsThenStartsAgain) {
    for (Press press : {Press::Space, Press::Click}) {
        int starts = events.Count("StartClickEvent"), restarts = events.Count("RestartClickEvent");
        Frame(true);
        EXPECT_EQ(events.Count("StartClickEvent"), starts + 1);
        starter->MarkDead();
        Frame(press);  // too soon after the death: nothing
        EXPECT_EQ(events.Count("RestartClickEvent"), restarts);
        EXPECT_FALSE(starter->WaitsForPress());
        // 95 frames of 1/60 s are about 1.58 s of game time. They carry no press, so the early
        // press above must not have been remembered.
        for (int f = 0; f < 95; ++f) Frame();                    // past the restart delay
        EXPECT_EQ(events.Count("RestartClickEvent"), restarts);  // waits for a press
        EXPECT_TRUE(starter->WaitsForPress());
        Frame(press);
        EXPECT_EQ(events.Count("RestartClickEvent"), restarts + 1);
        EXPECT_EQ(events.Count("StartClickEvent"), starts + 1);
        // The restart press also leads to the start: within these 35 frames, about 0.58 s, the
        // start channel is raised with no further input.
        for (int f = 0; f < 35; ++f) Frame();
        EXPECT_EQ(events.Count("StartClickEvent"), starts + 2);
        EXPECT_TRUE(starter->isRunning());
        starter->MarkStopped();
    }
}
