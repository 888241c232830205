/*
 * Runs the barrier, blight and magnetizer effects along their timelines and checks their state
 * shortly before and after each turning point. Each test creates the effect's data asset, attaches
 * the component to a scene object, starts it and advances with Until, which ticks in 0.02 s steps
 * up to an absolute game time. SetUp resets the clock, so times can be given from zero, except
 * where one test runs several cases on the same clock. Deaths are counted through a listener on
 * the death event and compared with GameStats.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/GameStats.h"
#include "game/course/Barrier.h"
#include "game/course/BlightBomb.h"
#include "game/course/Magnetizer.h"
#include "game/progress/BarrierPowerupData.h"
#include "game/progress/BlightPowerupData.h"
#include "game/progress/MagnetizerPowerupData.h"
#include "game/progress/PersistentStats.h"

using namespace game;

namespace {

struct EffectFixture : ::testing::Test {
    eng::AssetDatabase assets;  // outlives the scene: listeners unregister as it is torn down
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    GameStats* stats = nullptr;
    int deaths = 0;

    void SetUp() override {
        eng::Time::Reset();
        auto* events = assets.Create<EventManager>("EventManager");
        GameEvent* death = assets.Create<GameEvent>(EventConstants::DEATH_START_EVENT_NAME);
        events->gameEvents.push_back(death);
        // The listener's object is inactive until Event and Response are set, so it is enabled
        // with both in place.
        eng::GameObject* o = scene.CreateObject("DeathListener");
        o->SetActive(false);
        auto* l = o->AddComponent<GameEventListener>();
        l->Event = death;
        l->Response.Add([this] { ++deaths; });
        o->SetActive(true);
        stats = assets.Create<GameStats>("GameStats");
        stats->persistentStats = assets.Create<PersistentStats>("PersistentStats");
        stats->eventManager = events;
        assets.EnableAll();
    }
    void TearDown() override { eng::Time::Reset(); }
    // Runs frames of 1/50 s (one physics step each) and returns the game time reached.
    void Until(double t) {
        while (eng::Time::time() < t - 1e-4f) loop.Tick(0.02f);
    }
};

}  // namespace

TEST_F(EffectFixture, BarrierTimelinesWithoutAndWithAHit) {
    struct Case {
        float hitAt;  // < 0: no hit
        float burstAt, invincibleUntil;
    };
    // Without a hit the barrier bursts after 10 s and invincibility lasts until 13; a hit at 4 s
    // brings the burst forward to 4 and the end to 7. Either way 3 s of protection follow the
    // burst.
    for (Case c : {Case{-1, 10, 13}, Case{4, 4, 7}}) {
        auto* data = assets.Create<BarrierPowerupData>("BarrierData" + std::to_string(c.hitAt));
        eng::GameObject* bubble = scene.CreateObject("Bubble");
        eng::GameObject* holder = scene.CreateObject("Barrier");
        auto* anim = bubble->AddComponent<eng::Animator>();
        auto* barrier = holder->AddComponent<Barrier>();
        barrier->gameStats = stats;
        barrier->barrierData = data;
        barrier->tempBarrier = bubble;
        barrier->anim = anim;
        stats->SetInvincibility(false);
        // The clock runs on from one case to the next, so the times of each case are counted from
        // its own start.
        double t0 = eng::Time::time();
        barrier->StartBarrier();
        EXPECT_TRUE(stats->IsInvincible());
        // Checks stand 0.1 s, five frames, either side of each event, so the exact frame in which
        // it lands does not matter.
        Until(t0 + c.burstAt - 0.1f);
        EXPECT_FALSE(anim->GetBool("Destroyed")) << c.hitAt;
        if (c.hitAt >= 0) {
            Until(t0 + c.hitAt);
            barrier->EndBarrier();  // the obstacle's "OnBarrierEndEvent" response
        }
        Until(t0 + c.burstAt + 0.1f);
        EXPECT_TRUE(anim->GetBool("Destroyed")) << c.hitAt;
        // The barrier stops being active at the burst, while the invincibility it granted goes on
        // for the remaining 3 s.
        EXPECT_FALSE(barrier->IsActive());
        Until(t0 + c.invincibleUntil - 0.1f);
        EXPECT_TRUE(stats->IsInvincible()) << c.hitAt;
        Until(t0 + c.invincibleUntil + 0.1f);
        EXPECT_FALSE(stats->IsInvincible()) << c.hitAt;
        EXPECT_FALSE(bubble->activeSelf());
    }
}

TEST_F(EffectFixture, BlightKillsAfterItsDurationDelayedByPauseAndOnlyOnce) {
    auto* data = assets.Create<BlightPowerupData>("BlightData");
    auto* bomb = scene.CreateObject("Blight")->AddComponent<BlightBomb>();
    bomb->gameStats = stats;
    bomb->blightData = data;
    bomb->StartBlight();
    bomb->StartBlight();  // a second blight: its death finds the run already dead
    Until(2.0f);
    eng::Time::SetTimeScale(0);  // paused for a while
    // The pause lasts 120 x 0.02 = 2.4 s of unscaled time. A countdown that ignored the time scale
    // would end near 2.6 s of game time and fail the check at 4.9.
    for (int i = 0; i < 120; ++i) loop.Tick(0.02f);
    eng::Time::SetTimeScale(1);
    Until(4.9f);
    EXPECT_EQ(deaths, 0);
    Until(5.05f);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(stats->IsDead());
    // Runs well past the end of both countdowns: the second one must add neither an event nor a
    // counted death.
    Until(6.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(stats->GetDeathCount(), 1);
}

TEST_F(EffectFixture, MagnetizerCircleGrowsHoldsAndShrinks) {
    auto* data = assets.Create<MagnetizerPowerupData>("MagnetData");
    data->BaseDurationIncrease = 10;
    data->BaseRadiusIncrease = 5;
    data->UpgradePowerupStats();  // a 10 s magnet of radius 5
    auto* magnet = scene.CreateObject("Magnet")->AddComponent<Magnetizer>();
    magnet->powerupData = data;
    magnet->warmUpPercentage = 0.2f;
    magnet->coolDownPercentage = 0.2f;
    // Linear easing makes the radius exactly half at the middle of the growth and of the shrink,
    // which the checks rely on.
    magnet->warmUpEase = eng::Ease::Linear;
    magnet->cooldDownEase = eng::Ease::Linear;
    const float T = static_cast<float>(data->GetMagnetizerDuration());
    const float R = static_cast<float>(data->GetMagnetizerRadius());
    ASSERT_GT(T, 0);
    ASSERT_GT(R, 0);
    magnet->StartMagnitizim();
    EXPECT_TRUE(magnet->IsRunning());
    // With T = 10 and R = 5 the warm-up takes 0.2 x 10 = 2 s, so after 1 s the radius should be
    // near 2.5. The margin of 0.05 R is 0.25, while one frame changes the radius by 0.05.
    Until(0.1f * T);
    EXPECT_NEAR(magnet->GetRadius(), 0.5f * R, 0.05f * R);
    Until(0.5f * T);
    EXPECT_FLOAT_EQ(magnet->GetRadius(), R);
    // The shrink runs from 8 to 10 s, so 9 s is its middle and the radius is back near 2.5.
    Until(0.9f * T);
    EXPECT_FALSE(magnet->IsRunning());  // the routine ends as the shrink starts
    EXPECT_NEAR(magnet->GetRadius(), 0.5f * R, 0.05f * R);
    Until(T + 0.1f);
    EXPECT_FLOAT_EQ(magnet->GetRadius(), 0);
}
