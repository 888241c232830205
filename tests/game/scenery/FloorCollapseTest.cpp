#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "game/scenery/FlooringParallaxController.h"
#include "game/scenery/Game_Camera_Controller.h"
#include "game/scenery/WorldData.h"
#include "tests/game/screens/ScreenTestKit.h"

namespace {

namespace ev = game::EventConstants;
using game::FlooringParallaxController;

constexpr float kSize = 20.2f;

// A floor of three tiles on its rig, a camera on its rig, and the run in a world of our choosing.
struct FloorRig {
    screenkit::ScreenRig rig;
    game::WorldData* worlds = rig.assets.Create<game::WorldData>("WorldData");
    eng::GameObject* cameraRig = nullptr;
    eng::GameObject* camera = nullptr;
    eng::GameObject* floorRig = nullptr;
    eng::GameObject* floor = nullptr;
    FlooringParallaxController* ctl = nullptr;

    explicit FloorRig(int world = 2, int chance = 100) {
        worlds->BackgroundSets.assign(4, nullptr);
        rig.stats->worldData = worlds;
        for (int i = 0; i < world; ++i) rig.stats->IncrementCurrentWorld();
        cameraRig = rig.scene.CreateObject("CameraRig");
        camera = rig.scene.CreateObject("Camera", cameraRig);
        auto* gcc = camera->AddComponent<game::Game_Camera_Controller>();
        gcc->SetEnabled(false);  // only its shake is wanted here
        floorRig = rig.scene.CreateObject("FloorRig");
        floor = rig.scene.CreateObject("Floor", floorRig);
        floor->transform().SetLocalPosition({0, -6, 0});
        floor->SetActive(false);
        ctl = floor->AddComponent<FlooringParallaxController>();
        ctl->BackgroundSize = kSize;
        ctl->YPosition = -6;
        ctl->ExcludeFromYPos = true;
        ctl->CanParallaxToCam = true;
        ctl->CanSwapSprite = false;
        ctl->CameraTransform = camera;
        ctl->eventManager = rig.events;
        ctl->stats = rig.stats;
        ctl->gcc = gcc;
        ctl->collapseChance = chance;
        for (float x : {-kSize, 0.0f, kSize})
            rig.scene.CreateObject("Tile", floor)->transform().SetLocalPosition({x, 0, 0});
        floor->SetActive(true);
        rig.Frames(1);
    }
    float FloorY() const { return floor->transform().localPosition().y; }
    // Seconds of game time from now, as whole frames.
    void Seconds(float s) { rig.Seconds(s); }
};

TEST(FloorCollapse, ARollCollapsesOnlyFromTheThirdWorldAndNotDuringABoss) {
    struct Case {
        int world;
        bool boss;
        int chance;
        bool collapses;
    };
    for (Case c : {Case{0, false, 100, false}, Case{1, false, 100, false}, Case{2, true, 100, false},
                   Case{2, false, 100, true}, Case{3, false, 100, true}}) {
        FloorRig f(c.world, c.chance);
        f.rig.stats->SetBossEncounterCheck(c.boss);
        f.ctl->SetCanCollapsedState(true);
        f.Seconds(9.9f);
        EXPECT_FALSE(f.ctl->collapsed);
        f.Seconds(0.2f);  // the roll at 10 s
        EXPECT_EQ(f.ctl->collapsed, c.collapses) << "world " << c.world << (c.boss ? " with a boss" : "");
        EXPECT_NEAR(f.ctl->ShakeTimeLeft(), 10 - 0.1f, 0.05f) << "the interval starts again at every roll";
        f.Seconds(20);
        EXPECT_EQ(f.FloorY() < -14.9f, c.collapses) << c.world;
    }
}

TEST(FloorCollapse, WithoutTheMasterSwitchNoTimerRuns) {
    FloorRig f;
    f.Seconds(30);
    EXPECT_FALSE(f.ctl->collapsed);
    EXPECT_FLOAT_EQ(f.ctl->ShakeTimeLeft(), 10);
    f.ctl->SetCanCollapsedState(true);
    f.Seconds(5);
    f.ctl->SetCanCollapsedState(false);
    const float left = f.ctl->ShakeTimeLeft();
    f.Seconds(30);
    EXPECT_FLOAT_EQ(f.ctl->ShakeTimeLeft(), left);  // frozen where it was
}

TEST(FloorCollapse, TheChanceIsAThresholdOnARollOfAHundred) {
    // 0 still collapses on a roll of 0; 10 on 0 to 10, eleven in a hundred.
    for (auto [chance, expected] : {std::pair{0, 0.01}, std::pair{10, 0.11}, std::pair{100, 1.0}}) {
        FloorRig f(2, chance);
        eng::Random::Seed(7);
        int hits = 0;
        const int rolls = 20000;
        for (int i = 0; i < rolls; ++i) hits += f.ctl->GetCollapseRoll();
        EXPECT_NEAR(static_cast<double>(hits) / rolls, expected, 0.01) << chance;
    }
}

TEST(FloorCollapse, TheCollapseWarnsThenShakesAndSinksAndTheFloorComesBackOnTime) {
    FloorRig f;
    f.ctl->SetCanCollapsedState(true);
    f.Seconds(10.05f);  // the roll
    ASSERT_TRUE(f.ctl->collapsed);
    f.ctl->collapseChance = -1;  // no second collapse while the floor comes back
    f.Seconds(2.9f);
    EXPECT_EQ(f.rig.Count(ev::GROUND_COLLAPSE_START_EVENT_NAME), 0);
    EXPECT_EQ(f.cameraRig->transform().position(), (eng::Vec3{0, 0, 0}));
    f.Seconds(0.2f);  // 3 s: the camera's warning
    EXPECT_EQ(f.rig.Count(ev::GROUND_COLLAPSE_START_EVENT_NAME), 1);
    f.Seconds(0.5f);
    EXPECT_NE(f.cameraRig->transform().position(), (eng::Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(f.FloorY(), -6);  // not sinking yet
    f.Seconds(2.5f);                  // 6 s: the floor shakes and sinks
    f.Seconds(1);
    EXPECT_LT(f.FloorY(), -6);
    EXPECT_NE(f.floorRig->transform().position(), (eng::Vec3{0, 0, 0}));
    f.Seconds(5);  // 12 s: the shake is over and the rig at rest, the floor still going down
    EXPECT_EQ(f.floorRig->transform().position(), (eng::Vec3{0, 0, 0}));
    EXPECT_GT(f.FloorY(), -15);
    f.Seconds(4.1f);  // 16 s
    EXPECT_FLOAT_EQ(f.FloorY(), -15);
    // The wrap goes on in the floor's own space while it is down: tiles stay one width apart.
    for (float x = 0; x < 200; x += 0.25f) {
        f.camera->transform().SetPosition({x, 0, 0});
        f.rig.Frames(1);
    }
    EXPECT_EQ(f.rig.Count(ev::GROUND_RESURRECT_START_EVENT_NAME), 0);

    // 30 s after the roll the resurrection is decided; it warns 3 s later and rises from 6 s for 5 s.
    f.camera->transform().SetPosition({0, 0, 0});
    f.Seconds(0.3f);  // 29.9 s after the roll
    EXPECT_TRUE(f.ctl->collapsed);
    f.Seconds(0.2f);
    EXPECT_FALSE(f.ctl->collapsed);
    f.Seconds(3.0f);
    EXPECT_EQ(f.rig.Count(ev::GROUND_RESURRECT_START_EVENT_NAME), 1);
    EXPECT_FLOAT_EQ(f.FloorY(), -15);
    f.Seconds(3.5f);
    EXPECT_GT(f.FloorY(), -15);
    f.Seconds(5);
    EXPECT_FLOAT_EQ(f.FloorY(), -6);
    EXPECT_EQ(f.floorRig->transform().position(), (eng::Vec3{0, 0, 0}));
    EXPECT_EQ(f.rig.Count(ev::GROUND_COLLAPSE_START_EVENT_NAME), 1);
}

TEST(FloorCollapse, ACollapseAskedForWhileOneRunsTakesOverAndSinksTheFloorOnce) {
    FloorRig f;
    f.ctl->BeginCollapseSequence();
    f.Seconds(7);  // sinking
    const float sinking = f.FloorY();
    EXPECT_LT(sinking, -6);
    f.ctl->BeginCollapseSequence();
    f.Seconds(1);
    EXPECT_LT(f.FloorY(), sinking);  // still going down while the new one warns
    f.Seconds(5.5f);
    const float before = f.FloorY();
    f.Seconds(1);
    EXPECT_NEAR(f.FloorY(), before, 0.5f) << "one move at a time, never two fighting";
    f.Seconds(20);
    EXPECT_FLOAT_EQ(f.FloorY(), -15);
    EXPECT_EQ(f.rig.Count(ev::GROUND_COLLAPSE_START_EVENT_NAME), 2);
    // A resurrection asked for mid-collapse takes over from where the floor is, too.
    f.ctl->BeginCollapseSequence();
    f.Seconds(7);
    f.ctl->BeginResurrectionSequence();
    f.Seconds(12);
    EXPECT_FLOAT_EQ(f.FloorY(), -6);
    EXPECT_FALSE(f.ctl->collapsed);
}

TEST(FloorCollapse, ARestartPutsTheFloorBackAndNothingPendingMovesItAgain) {
    for (float at : {2.0f, 8.0f, 20.0f}) {  // warning, sinking, down
        FloorRig f;
        f.ctl->SetCanCollapsedState(true);
        f.Seconds(10.05f);
        ASSERT_TRUE(f.ctl->collapsed);
        f.Seconds(at);
        f.ctl->ResetFloorPosition();
        EXPECT_FALSE(f.ctl->collapsed);
        EXPECT_FLOAT_EQ(f.FloorY(), -6);
        EXPECT_EQ(f.floorRig->transform().position(), (eng::Vec3{0, 0, 0}));
        EXPECT_FLOAT_EQ(f.ctl->ShakeTimeLeft(), 10);
        EXPECT_FLOAT_EQ(f.ctl->ResurrectTimeLeft(), 30);
        const int collapses = f.rig.Count(ev::GROUND_COLLAPSE_START_EVENT_NAME);
        // Back in the first world the run goes on: no old sequence sinks it, none brings it "back".
        f.rig.stats->ResetCurrentWorld();
        f.Seconds(45);
        EXPECT_FLOAT_EQ(f.FloorY(), -6) << at;
        EXPECT_EQ(f.rig.Count(ev::GROUND_COLLAPSE_START_EVENT_NAME), collapses) << at;
        EXPECT_EQ(f.rig.Count(ev::GROUND_RESURRECT_START_EVENT_NAME), 0) << at;
    }
}

TEST(FloorCollapse, WithoutACameraTheFloorStillCollapsesAndSaysWhy) {
    FloorRig f;
    f.ctl->gcc = nullptr;
    eng::LogCapture log;
    f.ctl->BeginCollapseSequence();
    f.Seconds(17);
    EXPECT_FLOAT_EQ(f.FloorY(), -15);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Has("has no gcc"));
}

}  // namespace
