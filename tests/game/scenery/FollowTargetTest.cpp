/*
 * Drives a FollowTarget through whole frames of a small scene and compares world positions
 * exactly. The tests cover plain following, a missing target, and following with slack, where the
 * object may lag before it moves. Objects that need a target are set up while inactive, then
 * switched on. The engine's clock is shared by all tests, so each one resets it at both ends.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/scenery/FollowTarget.h"

using game::FollowTarget;

TEST(FollowTarget, StaysOnTheTargetPlusOffsetAndKeepsItsOwnDepth) {
    eng::Time::Reset();
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    eng::GameObject* target = scene.CreateObject("Target");
    eng::GameObject* follower = scene.CreateObject("Follower");
    follower->transform().SetPosition({50, 50, -2});
    // Kept inactive until target and offset are set, so that the component first comes on with
    // both in place.
    follower->SetActive(false);
    auto* follow = follower->AddComponent<FollowTarget>();
    follow->target = target;
    follow->offset = {0.5f, -1};
    target->transform().SetPosition({3, 4, 7});

    follower->SetActive(true);  // on at once, not a frame later
    // x is 3 + 0.5 and y is 4 - 1, while z stays the follower's own -2 rather than the target's 7.
    EXPECT_EQ(follower->transform().position(), (eng::Vec3{3.5f, 3, -2}));
    target->transform().SetPosition({10, -2, 7});
    loop.Tick(1.0f / 60.0f);
    EXPECT_EQ(follower->transform().position(), (eng::Vec3{10.5f, -3, -2}));

    // The target stands still while the follower's parent moves: it is put back on the target.
    eng::GameObject* rig = scene.CreateObject("Rig");
    follower->SetParent(rig, true);
    // This would carry the follower to 14.5, 1. A follower that only reacted to its target moving
    // would stay there.
    rig->transform().SetPosition({4, 4, 0});
    loop.Tick(1.0f / 60.0f);
    EXPECT_EQ(follower->transform().position(), (eng::Vec3{10.5f, -3, -2}));
    eng::Time::Reset();
}

TEST(FollowTarget, WithoutATargetItStaysPutAndSaysSoOnce) {
    eng::Time::Reset();
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    eng::LogCapture log;
    eng::GameObject* follower = scene.CreateObject("Follower");
    follower->transform().SetPosition({1, 2, 0});
    follower->AddComponent<FollowTarget>();
    // Three frames, so a message repeated per frame would be counted more than once.
    for (int i = 0; i < 3; ++i) loop.Tick(1.0f / 60.0f);
    EXPECT_EQ(follower->transform().position(), (eng::Vec3{1, 2, 0}));
    EXPECT_EQ(log.Count("FollowTarget on Follower has no target"), 1);
    EXPECT_EQ(log.ErrorCount(), 1);
    eng::Time::Reset();
}

TEST(FollowTarget, WithSlackItLagsUpToItOnEachAxisThenLandsExactlyOnItsPlace) {
    eng::Time::Reset();
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    eng::GameObject* target = scene.CreateObject("Camera");
    eng::GameObject* pit = scene.CreateObject("Pit");
    pit->SetActive(false);
    auto* follow = pit->AddComponent<FollowTarget>();
    follow->target = target;
    follow->offset = {0, -10};
    follow->slack = {5, 0};
    pit->SetActive(true);
    loop.Tick(1.0f / 60.0f);
    ASSERT_EQ(pit->transform().position(), (eng::Vec3{0, -10, 0}));

    // The rows build on each other: the pit starts each one where the last left it. In the fourth
    // the camera is only 1.5 from the pit sideways, within the slack of 5, but the rise of 0.25
    // exceeds the slack of 0, so both axes move.
    struct Step {
        eng::Vec3 camera;
        eng::Vec3 pit;  // after the frame
    } steps[] = {
        {{3, 0, 0}, {0, -10, 0}},         // within the slack sideways: stays
        {{5, 0, 0}, {0, -10, 0}},         // at the slack's edge: still stays
        {{5.5f, 0, 0}, {5.5f, -10, 0}},   // past it: exactly on its place
        {{7, 0.25f, 0}, {7, -9.75f, 0}},  // no slack upwards: any rise moves it, sideways too
        {{-100, 0, 0}, {-100, -10, 0}},   // a jump far back
    };
    for (const Step& st : steps) {
        target->transform().SetPosition(st.camera);
        loop.Tick(1.0f / 60.0f);
        EXPECT_EQ(pit->transform().position(), st.pit) << "camera at " << st.camera.x << "," << st.camera.y;
    }
    // Snap ignores the slack.
    target->transform().SetPosition({-98, 0, 0});
    // The pit is at -100 and its place at -98, a gap of 2 that a normal frame would leave alone.
    EXPECT_TRUE(follow->Snap());
    EXPECT_EQ(pit->transform().position(), (eng::Vec3{-98, -10, 0}));
    eng::Time::Reset();
}
