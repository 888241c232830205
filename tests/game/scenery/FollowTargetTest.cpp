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
    follower->SetActive(false);
    auto* follow = follower->AddComponent<FollowTarget>();
    follow->target = target;
    follow->offset = {0.5f, -1};
    target->transform().SetPosition({3, 4, 7});

    follower->SetActive(true);  // on at once, not a frame later
    EXPECT_EQ(follower->transform().position(), (eng::Vec3{3.5f, 3, -2}));
    target->transform().SetPosition({10, -2, 7});
    loop.Tick(1.0f / 60.0f);
    EXPECT_EQ(follower->transform().position(), (eng::Vec3{10.5f, -3, -2}));

    // The target stands still while the follower's parent moves: it is put back on the target.
    eng::GameObject* rig = scene.CreateObject("Rig");
    follower->SetParent(rig, true);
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
    for (int i = 0; i < 3; ++i) loop.Tick(1.0f / 60.0f);
    EXPECT_EQ(follower->transform().position(), (eng::Vec3{1, 2, 0}));
    EXPECT_EQ(log.Count("FollowTarget on Follower has no target"), 1);
    EXPECT_EQ(log.ErrorCount(), 1);
    eng::Time::Reset();
}
