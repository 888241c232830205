#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectLoader.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "game/course/Magnetizer.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameStats.h"
#include "game/player/PlayerHorizontalMovement.h"
#include "game/player/PlayerMovement.h"
#include "game/progress/MagnetizerPowerupData.h"
#include "game/scenery/FollowTarget.h"
#include "tests/support/ShippedGame.h"

using namespace game;

namespace {

// The shipped game scene with the course switched off, so only the pieces a test places are ahead of
// the character, which runs along the floor by itself once the run has started.
struct PickupRun : testsupport::ShippedGame {
    GameStats* stats = nullptr;
    eng::GameObject* player = nullptr;
    int deathEvents = 0;

    PickupRun() : ShippedGame(5) {
        LoadScene();
        if (eng::GameObject* course = scene.FindByName("Course")) course->SetActive(false);
        stats = assets.Find<GameStats>("GameStats");
        if (auto* p = scene.FindObjectOfType<PlayerMovement>()) player = p->gameObject();
        Listen(EventConstants::DEATH_START_EVENT_NAME, [this] { ++deathEvents; });
        Frames(1);
        Raise(EventConstants::START_CLICK_EVENT_NAME);
        Frames(9);  // settled on the floor
    }
    eng::Vec3 playerPos() const { return player->transform().position(); }
    // A copy of a shipped template, `ahead` units in front of the character and `up` above it.
    eng::GameObject* Place(const char* templateName, float ahead, float up = 0) {
        auto* t = assets.Find<eng::Template>(templateName);
        EXPECT_NE(t, nullptr) << templateName;
        if (!t) return nullptr;
        eng::GameObject* copy = t->Instantiate(scene);
        eng::Vec3 p = playerPos();
        copy->transform().SetPosition({p.x + ahead, p.y + up, 0});
        return copy;
    }
};

}  // namespace

TEST(PickupsScene, TheBarrierShieldsWithABubbleOnTheCharacterThenLapses) {
    PickupRun run;
    ASSERT_NE(run.player, nullptr);
    eng::GameObject* bubble = run.scene.FindByName("PowerUps")->Find("BarrierBubble");
    ASSERT_NE(bubble, nullptr);
    EXPECT_FALSE(bubble->activeSelf());

    eng::GameObject* pickup = run.Place("PickupBarrier", 2.5f);
    ASSERT_TRUE(run.RunUntil(1.0f, [&] { return run.stats->IsInvincible(); }));
    double t0 = eng::Time::time();
    EXPECT_FALSE(pickup->activeSelf());
    run.Run(1.0f);
    ASSERT_TRUE(bubble->activeInHierarchy());
    EXPECT_NEAR(bubble->transform().position().x, run.playerPos().x, 0.01f);
    // Around the drawn character, whose middle is above the middle of its collider (its position).
    auto* follow = bubble->GetComponent<game::FollowTarget>();
    ASSERT_NE(follow, nullptr);
    EXPECT_NEAR(bubble->transform().position().y, run.playerPos().y + follow->offset.y, 0.01f);
    EXPECT_NEAR(bubble->transform().localScale().x, 1.0f, 0.01f);

    // A fresh barrier lasts 10 s, and the grace time 3 s more.
    run.Run(t0 + 12.8f - eng::Time::time());
    EXPECT_TRUE(run.stats->IsInvincible());
    auto* pop = run.scene.Find("/PowerUps/BarrierPop")->GetComponent<eng::ParticleSystem>();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->aliveCount(), 0);
    run.Run(0.4f);
    EXPECT_FALSE(run.stats->IsInvincible());
    EXPECT_GT(pop->aliveCount(), 0);  // the bubble pops as it goes
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_EQ(run.deathEvents, 0);
}

TEST(PickupsScene, TheMagnetPullsCoinsOutOfReachOnlyWhenItHasBeenBought) {
    for (bool bought : {true, false}) {
        PickupRun run;
        auto* item = run.assets.Find<MagnetizerPowerupData>("MagnetizerPowerup");
        ASSERT_NE(item, nullptr);
        item->Unlocked = bought;
        eng::GameObject* pickup = run.Place("PickupMagnetizer", 2.5f);
        EXPECT_EQ(pickup->activeSelf(), bought);
        // A row of five coins 1.8 above the character's path: too high to touch, inside a radius of 2.
        run.Place("CoinRow", 9.0f, 1.8f);
        run.Run(3.5f);
        EXPECT_EQ(run.stats->GetCoins(), bought ? 5 : 0) << "bought " << bought;
        // The field shows as wide as its reach while the magnet runs, and not at all without one.
        auto* magnet = run.scene.FindObjectOfType<Magnetizer>();
        eng::GameObject* field = run.scene.Find("/PowerUps/MagnetField");
        ASSERT_TRUE(magnet && field);
        auto* look = field->GetComponent<eng::SpriteRenderer>();
        EXPECT_EQ(look->color.a > 0, bought);
        if (bought) {
            EXPECT_TRUE(magnet->IsRunning());
            EXPECT_NEAR(look->DrawnSize().x, 2 * magnet->GetRadius(), 0.01f);
            run.Run(5.0f);  // past its time
            EXPECT_FALSE(magnet->IsRunning());
            EXPECT_EQ(look->color.a, 0.0f);
        }
    }
}

TEST(PickupsScene, TheBlightEndsTheRunFiveSecondsAfterItIsTaken) {
    PickupRun run;
    eng::GameObject* pickup = run.Place("PickupBlight", 2.5f);
    ASSERT_TRUE(run.RunUntil(1.0f, [&] { return !pickup->activeSelf(); }));
    // The dread shows on the character from the start of the count and throbs harder as it ends.
    eng::GameObject* dread = run.scene.Find("/PowerUps/BlightDread");
    ASSERT_NE(dread, nullptr);
    auto* look = dread->GetComponent<eng::SpriteRenderer>();
    float early = 0, late = 0;
    for (int i = 0; i < 60; ++i) {  // the brightest of a second's throbs
        run.Run(1.0f / 60);
        early = std::max(early, look->color.a);
    }
    EXPECT_GT(early, 0.0f);
    run.Run(2.8f);
    for (int i = 0; i < 60; ++i) {
        run.Run(1.0f / 60);
        late = std::max(late, look->color.a);
    }
    EXPECT_GT(late, early);
    EXPECT_FALSE(run.stats->IsDead());
    run.Run(0.3f);
    EXPECT_TRUE(run.stats->IsDead());
    EXPECT_EQ(run.deathEvents, 1);
    run.Run(1.0f / 60);
    EXPECT_EQ(look->color.a, 0.0f);  // the count is over
}

TEST(PickupsScene, TheForwardBoostSpeedsTheCharacterUpForAWhile) {
    PickupRun run;
    auto* movement = run.player->GetComponent<PlayerHorizontalMovement>();
    auto* body = run.player->GetComponent<eng::RigidBody2D>();
    ASSERT_NE(movement, nullptr);
    float normalMax = movement->MaxVelocity;
    float before = body->velocity().x;
    run.Place("PickupBoost", 2.5f);
    ASSERT_TRUE(run.RunUntil(1.0f, [&] { return movement->MaxVelocity > normalMax; }));
    EXPECT_FLOAT_EQ(movement->MaxVelocity, normalMax * 1.6f);
    run.Frames(2);
    EXPECT_GT(body->velocity().x, before * 1.5f);
    run.Run(2.6f);
    EXPECT_FLOAT_EQ(movement->MaxVelocity, normalMax);
    EXPECT_EQ(run.deathEvents, 0);
}
