/*
 * Checks the pair of boost hints: they appear only while the current world is 0, stay for a set
 * time, slide apart and end hidden at their starting places. The fixture links the world data and
 * the statistics to each other and hides both hints before the tutorial is created.
 */
#include <gtest/gtest.h>

#include "game/menus/Tutorial.h"
#include "game/scenery/WorldData.h"
#include "tests/game/screens/ScreenTestKit.h"

namespace {

struct TutorialTest : ::testing::Test, screenkit::ScreenRig {
    game::Tutorial* tutorial = nullptr;
    eng::GameObject* up = nullptr;
    eng::GameObject* down = nullptr;
    const eng::Vec3 upAt{-300, 200, 0}, downAt{300, -200, 0};

    TutorialTest() {
        auto* worlds = assets.Create<game::WorldData>("WorldData");
        worlds->BackgroundSets.resize(3);
        worlds->Stats = stats;
        stats->worldData = worlds;
        up = scene.CreateObject("BoostUp");
        down = scene.CreateObject("BoostDown");
        up->transform().SetPosition(upAt);
        down->transform().SetPosition(downAt);
        up->SetActive(false);
        down->SetActive(false);
        tutorial = scene.CreateObject("Tutorial")->AddComponent<game::Tutorial>();
        tutorial->BoostUpScreen = up;
        tutorial->BoostDownScreen = down;
        tutorial->WorldData = worlds;
    }
    bool Shown() const { return up->activeSelf() && down->activeSelf(); }
    bool InPlace() const {
        return up->transform().position() == upAt && down->transform().position() == downAt;
    }
};

TEST_F(TutorialTest, TheHintsShowOnlyInTheFirstWorld) {
    Frames(1);
    for (int world : {0, 1, 2}) {
        ASSERT_EQ(stats->GetCurrentWorld(), world);
        tutorial->ToggleBoostTutorials(true);
        EXPECT_EQ(up->activeSelf(), world == 0) << "world " << world;
        EXPECT_EQ(down->activeSelf(), world == 0) << "world " << world;
        // Switched off before the world changes, so that hints left over from world 0 can't pass
        // for hints shown in world 1.
        tutorial->ToggleBoostTutorials(false);
        stats->IncrementCurrentWorld();
    }
}

// Asked for before the first frame, again while they show and again while they slide away, the hints
// start from their own places each time and stay for the whole of their time.
TEST_F(TutorialTest, TheHintsSlideAwayAndComeBackToTheirOwnPlaces) {
    constexpr float kShow = game::Tutorial::SHOW_SECONDS;
    tutorial->ToggleBoostTutorials(true);
    Frames(1);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(InPlace());
    Seconds(kShow / 2);
    tutorial->ToggleBoostTutorials(true);  // a new run while they show
    // Since the first request 1.5 x kShow - 0.5 s have now passed, which is beyond kShow if that
    // is over 1 s, yet the second showing still has 0.5 s to go.
    Seconds(kShow - 0.5f);
    EXPECT_TRUE(Shown()) << "the first showing's timer no longer counts";
    EXPECT_TRUE(InPlace());
    // Ends 0.5 s into the slide, while the hints are still active.
    Seconds(1);
    EXPECT_TRUE(Shown());
    EXPECT_LT(up->transform().position().x, upAt.x) << "sliding off to the left";
    EXPECT_GT(down->transform().position().x, downAt.x) << "and to the right";

    tutorial->ToggleBoostTutorials(true);  // a new run while they slide
    // No frame has run since the request, so the call itself must put the hints back.
    EXPECT_TRUE(InPlace());
    Seconds(kShow - 0.5f);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(InPlace()) << "the first showing's slide no longer moves them";

    // The rest of the showing, the whole slide, and 0.2 s of slack for frame steps.
    Seconds(0.5f + game::Tutorial::SLIDE_SECONDS + 0.2f);
    EXPECT_FALSE(up->activeSelf());
    EXPECT_FALSE(down->activeSelf());
    EXPECT_TRUE(InPlace()) << "hidden back at their places";
}

}  // namespace
