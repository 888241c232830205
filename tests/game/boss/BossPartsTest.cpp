/*
 * Exercises the pieces of a boss fight one by one: movement sequences and their manager, attack
 * sequences, waypoints, and the projectiles, beam, coins and player attack area around them. The
 * pieces meet through one shared boss data asset and named events, which the rig counts. A
 * movement sequence carries the boss root to a point, starts an attack there and goes on only once
 * that attack reports completion. Tests advance time by whole frames, 60 to the second, so many of
 * the expected values are frame counts set against durations.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/boss/AttackSequence.h"
#include "game/boss/BossBeam.h"
#include "game/boss/BossCoin.h"
#include "game/boss/BossFireBall.h"
#include "game/boss/MoveSequenceManager.h"
#include "game/boss/MoveSequencePlayerTrack.h"
#include "game/boss/MoveSequencePreDefined.h"
#include "game/boss/MoveSequenceRandom.h"
#include "game/boss/SOBossData.h"
#include "game/boss/WayPoint.h"
#include "game/player/PlayerAttack.h"
#include "game/player/SOPlayerData.h"
#include "tests/game/spawning/CourseTestKit.h"

namespace {

using game::SOBossData;

// The course rig (a camera 20 x 11.25 units round the origin) with the boss's channels and data,
// floor and ceiling markers at -5 and 5, and a boss root of height 2 (radius 2, so 1 unit is kept
// from every edge) that the movement sequences move.
struct BossRig : ::testing::Test {
    coursekit::CourseRig rig;
    SOBossData* data = nullptr;
    eng::GameObject* bossRoot = nullptr;
    eng::GameObject* floor = nullptr;
    eng::GameObject* ceiling = nullptr;

    void SetUp() override {
        // Subscribed before anything can raise them, so that Count covers the whole test.
        rig.Listen({"OnBossAttackAnimationEvent", "OnBossAttackSequenceEvent", "OnBossResetAttackEvent",
                    "OnBossHandEvent", "OnFireballCollisionEvent", "OnBossCoinCollectEvent",
                    "CoinCollectEvent", "OnChargeMeterFilled"});
        rig.stats->eventManager = rig.events;
        rig.stats->ResetStats();
        data = rig.assets.Create<SOBossData>("BossData");
        // Called by hand, because the asset is created directly in the test.
        data->OnEnable();
        data->SetBossHeight(2.0f);
        floor = Add("Floor", {0, -5});
        ceiling = Add("Ceiling", {0, 5});
        bossRoot = Add("Boss", {0, 0});
    }
    eng::GameObject* Add(const char* name, eng::Vec2 at) {
        auto o = std::make_unique<eng::GameObject>(name);
        o->transform().SetPosition({at.x, at.y, 0});
        return rig.scene.Add(std::move(o));
    }
    template <class T>
    T* Seq() {
        // Linear easing keeps the motion even, so the position after a number of frames is easy to
        // predict.
        auto* s = bossRoot->AddComponent<T>();
        s->GameEventManager = rig.events;
        s->BossData = data;
        s->ease = eng::Ease::Linear;
        return s;
    }
    game::AttackSequence* Attack(int shots) {
        auto* a = Add("Attack", {0, 0})->AddComponent<game::AttackSequence>();
        a->BossData = data;
        a->GameEventManager = rig.events;
        // Only the number of entries matters to these tests, so the shots are null and no real
        // projectiles are needed.
        a->Projectiles.assign(static_cast<size_t>(shots), nullptr);
        return a;
    }
    game::WayPoint* Point(const char* name, float y, bool attack, game::AttackSequence* seq = nullptr) {
        auto* w = Add(name, {0, y})->AddComponent<game::WayPoint>();
        w->Floor = floor;
        w->Ceiling = ceiling;
        w->BossData = data;
        w->AttackWaypoint = attack;
        w->WpAttackSequence = seq;
        // Half a second per move, or 30 frames, which the frame counts in the waypoint test build
        // on.
        w->time = 0.5f;
        return w;
    }
    float BossY() const { return bossRoot->transform().position().y; }
};

TEST_F(BossRig, ArrivalIsJudgedOnWholeHeightsAndAtTheViewsEdges) {
    auto* s = Seq<game::MoveSequenceRandom>();
    rig.Frames(1);
    struct Case {
        float y, target;
        bool arrived;
    } cases[] = {
        {3.4f, 2.6f, true},     // both round to 3
        {2.5f, 2.0f, true},     // halves go to the even neighbour
        {3.5f, 3.0f, false},    // 3.5 rounds to 4
        {4.7f, 20.0f, true},    // within half the height of the top edge (5.625)
        {-4.7f, -20.0f, true},  // and of the bottom
        {0.0f, 2.0f, false},
    };
    // Heights are rounded before they are compared. 4.7 is passed as 5, and 5 plus the 1 unit kept
    // from the edge is 6, past 5.625, so it counts as arrived although the target of 20 is far
    // away.
    for (const Case& c : cases)
        EXPECT_EQ(s->HasArrived(game::MoveSequence::Rounded(c.y), game::MoveSequence::Rounded(c.target)),
                  c.arrived)
            << c.y << " -> " << c.target;
    s->WaypointArrivalOverrride();
    EXPECT_TRUE(s->HasArrived(0, 3));
    EXPECT_FALSE(s->HasArrived(0, 3));  // the override is spent

    // A stopped sequence must refuse to begin a new move, so no tween may exist after the call.
    s->SetShouldStop(true);
    s->MoveToWayPoint(bossRoot, {0, 3}, 1);
    EXPECT_FALSE(s->IsTweening());
}

TEST_F(BossRig, TheRandomSequenceStaysBetweenFloorAndCeilingAndGrowsWhenAsked) {
    auto* s = Seq<game::MoveSequenceRandom>();
    s->WaypointAmount = 4;
    s->SequenceTime = 6;
    s->Floor = floor;
    s->Ceiling = ceiling;
    rig.Frames(1);  // created after its fields were set, as a loaded one is
    s->Awake();
    // Drops whatever points creation and Awake left, so that the sizes below count only the
    // explicit calls.
    s->wayPoints.clear();
    s->GenerateSequence();
    // 6 seconds shared among 4 points gives 1.5. The limits are the markers moved in by the kept
    // unit: -5 + 1 = -4 and 5 - 1 = 4.
    EXPECT_FLOAT_EQ(s->GetMoveTime(), 1.5f);
    EXPECT_FLOAT_EQ(s->GetMinY(), -4.0f);
    EXPECT_FLOAT_EQ(s->GetMaxY(), 4.0f);
    ASSERT_EQ(s->wayPoints.size(), 4u);
    // Generating again appends instead of replacing, so 4 points become 8.
    s->GenerateSequence();
    ASSERT_EQ(s->wayPoints.size(), 8u);
    for (eng::Vec2 p : s->wayPoints) {
        EXPECT_GE(p.y, -4.0f);
        EXPECT_LE(p.y, 4.0f);
    }
    // A pass over all eight, then the manager starts the same (only) sequence again.
    auto* m = bossRoot->AddComponent<game::MoveSequenceManager>();
    m->MoveSequences = {s};
    m->StartManager();
    int passes = 0;
    // The limit of 1800 frames, or 30 seconds, makes a stuck sequence fail the test instead of
    // hanging it.
    for (int i = 0; i < 60 * 30 && passes < 2; ++i) {
        rig.Frames(1);
        // Counts frames that end in the complete state, so the manager has to restart the sequence
        // by the next frame or one pass would count twice.
        if (s->IsComplete()) ++passes;
        EXPECT_GE(BossY(), -4.6f);
        EXPECT_LE(BossY(), 4.6f);
    }
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(m->GetCurrentSequenceIndex(), 0);
}

TEST_F(BossRig, PredefinedWaitsAtAnAttackPointUntilItsAttackCompletes) {
    auto* attack = Attack(1);
    auto* high = Point("High", 3, false);
    auto* low = Point("Low", -3, true, attack);
    auto* s = Seq<game::MoveSequencePreDefined>();
    s->Waypoints = {high, low};
    rig.Frames(1);
    auto* m = bossRoot->AddComponent<game::MoveSequenceManager>();
    m->MoveSequences = {s};
    m->StartManager();
    // One second covers the half-second move to High, which has no attack to wait for, so the
    // index has already moved on to Low.
    rig.Frames(60);
    EXPECT_EQ(s->GetCurrentWayPointIndex(), 1);
    rig.Frames(120);  // at the attack point, which never completes
    // Arrival is judged on rounded heights, so the boss may stop anywhere that rounds to -3, up to
    // half a unit away.
    EXPECT_NEAR(BossY(), -3.0f, 0.51f);
    // One event each after two seconds of waiting: the attack is started once on arrival, not
    // again on every frame.
    EXPECT_EQ(rig.Count("OnBossAttackAnimationEvent"), 1);
    EXPECT_EQ(rig.Count("OnBossAttackSequenceEvent"), 1);
    EXPECT_EQ(s->GetCurrentWayPointIndex(), 1);
    // Stands in for the attack's own ending, which is the only thing that releases the sequence
    // from this point.
    attack->IsComplete(true);
    rig.Frames(2);
    EXPECT_EQ(s->GetCurrentWayPointIndex(), 0);  // the pass is over: back to the first point
    EXPECT_GE(rig.Count("OnBossResetAttackEvent"), 2);

    // Pause is a toggle that leaves the tween alone; the manager's pause holds it.
    m->Pause();
    m->Pause();
    EXPECT_FALSE(m->isPaused);
    // Takes the wanted state as an argument, unlike Pause, which flips it. The boss must stay
    // exactly where it is for 20 frames and move again once released.
    m->PauseSequenceManager(true);
    const float y = BossY();
    rig.Frames(20);
    EXPECT_FLOAT_EQ(BossY(), y);
    m->PauseSequenceManager(false);
    rig.Frames(20);
    EXPECT_NE(BossY(), y);
}

TEST_F(BossRig, TrackingMovesToTheLatestBroadcastAndCountsItsStops) {
    auto* player = rig.assets.Create<game::SOPlayerData>("PlayerData");
    auto* attack = Attack(1);
    auto* s = Seq<game::MoveSequencePlayerTrack>();
    s->PlayerData = player;
    s->timeToTarget = 0.25f;
    s->TimesToTrack = 3;
    s->AttackSequence = attack;
    player->lastKnowPosition = {0, 2};
    int stops = 0;
    for (int stop = 0; stop < 3; ++stop) {
        // No manager is involved, so the test steps the sequence itself. 30 frames are half a
        // second, twice the quarter second a move takes.
        for (int i = 0; i < 30; ++i) {
            s->RunSequence(bossRoot);
            rig.Frames(1);
        }
        EXPECT_EQ(game::MoveSequence::Rounded(BossY()),
                  game::MoveSequence::Rounded(player->lastKnowPosition.y));
        // Reaching the player's height is not enough; the stop counts only after its attack has
        // completed.
        EXPECT_FALSE(s->IsComplete());
        attack->IsComplete(true);
        s->RunSequence(bossRoot);
        ++stops;
        // Gives the next stop a new height on the other side: the targets run 2, -2, 2, so each
        // stop needs a real move.
        player->lastKnowPosition = {0, stop % 2 ? 2.0f : -2.0f};
    }
    EXPECT_EQ(stops, 3);
    EXPECT_TRUE(s->IsComplete());
    // The step that completes the last stop also resets the counter, leaving the sequence ready
    // for another round.
    EXPECT_EQ(s->GetMoveCount(), 0);
    EXPECT_EQ(rig.Count("OnBossAttackSequenceEvent"), 3);
}

TEST_F(BossRig, AttackStepsRaiseContinuingEventsOnlyForSeveralShotsAndCompleteAfterThreeSeconds) {
    data->SetAnimationComplete(true);
    auto* one = Attack(1);
    one->Awake();
    // With a single shot there is nothing to continue, so no event is raised. The two-shot attack
    // below raises both events on each of its two calls.
    one->RunSequence();
    EXPECT_EQ(rig.Count("OnBossAttackAnimationEvent"), 0);
    auto* two = Attack(2);
    two->Awake();
    {
        eng::LogCapture quiet;
        two->RunSequence();
        two->RunSequence();
    }
    EXPECT_EQ(rig.Count("OnBossAttackAnimationEvent"), 2);
    EXPECT_EQ(rig.Count("OnBossAttackSequenceEvent"), 2);

    // Entries that are not boss projectiles release nothing but take their turn; a fire past the
    // last shot is skipped.
    two->Run();
    {
        eng::LogCapture quiet;
        // Three fire signals for two shots. The index goes 0, 1, 2 and stays at 2 on the third, so
        // it never runs past the list.
        for (int i = 0; i < 3; ++i) {
            two->CanFire();
            rig.Frames(1);
            if (i == 0) {
                two->Run();  // an attack requested while this one runs carries on with it
                EXPECT_EQ(two->GetCurrentProjectile(), 1);
            }
        }
    }
    EXPECT_EQ(two->GetCurrentProjectile(), 2);
    EXPECT_FALSE(two->IsRunning());
    EXPECT_TRUE(two->CompletionWaitActive());
    EXPECT_FALSE(two->IsComplete());
    // The three-second wait is 180 frames and begins with the last shot, which lies only a frame
    // or two back. 170 more therefore fall short of it, and the next 12 carry it past.
    rig.Frames(170);
    EXPECT_FALSE(two->IsComplete());
    rig.Frames(12);
    EXPECT_TRUE(two->IsComplete());
    two->SetTargetAnimation();  // past the end: the target stays
    EXPECT_EQ(data->GetTargetAnimation(), SOBossData::AnimationType::Throw);
    // Clears both the position and the completed state; without that, a sequence waiting on this
    // attack would take the old completion for a new one.
    two->ResetSequence();
    EXPECT_EQ(two->GetCurrentProjectile(), 0);
    EXPECT_FALSE(two->IsComplete());
}

TEST_F(BossRig, WayPointsKeepInsideFloorAndCeiling) {
    struct Case {
        // Points on or beyond a marker are pulled in to 1 unit from it, so 5 and 7 both become 4.
        // A point short of the marker is left alone, which is why 4.9 stays 4.9 although it lies
        // above 4.
        float y, expected;
    } cases[] = {{5, 4}, {7, 4}, {-5, -4}, {-9, -4}, {4.9f, 4.9f}, {0, 0}};
    for (const Case& c : cases) {
        auto* w = Point("W", c.y, false);
        rig.Frames(1);
        EXPECT_FLOAT_EQ(w->GetPosition().y, c.expected) << c.y;
    }
    auto* never = Point("Never", 0, true);
    never->RandomizeAttackPoint = true;
    // The value works against its name: with 1, none of the 50 draws makes the point an attack
    // point.
    never->AttackProbability = 1;
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(never->RandomizeAttackWaypoint());
}

TEST_F(BossRig, FireBallSpendsItselfOnTheBarrierAndBoltsKillOnce) {
    auto o = std::make_unique<eng::GameObject>("FireBall");
    o->SetLayer(18);
    o->AddComponent<eng::Animator>()->boolParameters = {"Destroyed"};
    auto* ball = o->AddComponent<game::BossFireBall>();
    ball->Stats = rig.stats;
    ball->GameEventManager = rig.events;
    rig.scene.Add(std::move(o));
    eng::Contact2D player;
    player.otherLayer = 11;
    // The barrier saves the player and is not ended by the hit, yet the ball still raises its
    // collision event and plays its destruction.
    rig.stats->SetInvincibility(true);
    ball->OnTriggerEnter2D(player);
    EXPECT_FALSE(rig.stats->IsDead());
    EXPECT_EQ(rig.Count("OnBarrierEndEvent"), 0);
    EXPECT_EQ(rig.Count("OnFireballCollisionEvent"), 1);
    EXPECT_TRUE(ball->GetAnimator()->GetBool("Destroyed"));
    rig.stats->SetInvincibility(false);
    ball->OnTriggerEnter2D(player);
    // A second hit on a dead player must not count another death or raise the death event again.
    ball->OnTriggerEnter2D(player);
    EXPECT_TRUE(rig.stats->IsDead());
    EXPECT_EQ(rig.stats->GetDeathCount(), 1);
    EXPECT_EQ(rig.Count("OnDeathStartEvent"), 1);
}

TEST_F(BossRig, BeamCompletesOnItsNextStepUnlessToggledBack) {
    auto o = std::make_unique<eng::GameObject>("Beam");
    o->AddComponent<eng::BoxCollider2D>()->size = {1, 1};
    o->AddComponent<eng::SpriteRenderer>()->size = {12, 1};
    auto* beam = o->AddComponent<game::BossBeam>();
    beam->BossData = data;
    beam->GameEventManager = rig.events;
    eng::GameObject* go = rig.scene.Add(std::move(o));
    data->SetBossChestPosition({8, 1});
    rig.Frames(1);
    // The beam is centred on its position: with a width of 12, the centre lies 6 left of the
    // chest, and 8 - 6 = 2. The collider takes the sprite's width in place of its own 1.
    EXPECT_FLOAT_EQ(go->transform().position().x, 2.0f);  // its right end on the chest
    EXPECT_FLOAT_EQ(go->transform().position().y, 1.0f);
    EXPECT_FLOAT_EQ(go->GetComponent<eng::BoxCollider2D>()->size.x, 12.0f);
    // Each call flips the request and nothing happens until the next step, so two calls cancel out
    // and the beam stays active. The single call further down is carried out and switches the
    // object off.
    beam->SetIsComplete();
    beam->SetIsComplete();
    rig.Frames(1);
    EXPECT_TRUE(go->activeSelf());
    beam->SetIsComplete();
    rig.Frames(1);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(BossRig, BossCoinsChargeTheMeterAndNeverPastItsTop) {
    auto o = std::make_unique<eng::GameObject>("BossCoin");
    o->SetLayer(17);
    auto* coin = o->AddComponent<game::BossCoin>();
    coin->Stats = rig.stats;
    coin->GameEventManager = rig.events;
    rig.scene.Add(std::move(o));
    const int need = rig.stats->GetBossCoinKillRequirement();
    ASSERT_GT(need, 0);
    // Two rewards more than needed: the meter stops at the requirement and reports being filled
    // once, while each coin still raises its own collect event. None of them reaches the ordinary
    // coin count.
    for (int i = 0; i < need + 2; ++i) coin->Reward();
    EXPECT_FLOAT_EQ(rig.stats->GetMeterVal(), static_cast<float>(need));
    EXPECT_EQ(rig.Count("OnChargeMeterFilled"), 1);
    EXPECT_EQ(rig.Count("OnBossCoinCollectEvent"), need + 2);
    EXPECT_EQ(rig.Count("CoinCollectEvent"), 0);
    EXPECT_EQ(rig.stats->GetCoins(), 0);
}

TEST_F(BossRig, TheAttackAreaGrowsWhileItsColliderIsOn) {
    auto o = std::make_unique<eng::GameObject>("AttackArea");
    o->SetLayer(13);
    o->AddComponent<eng::CircleCollider2D>()->isTrigger = true;
    auto* attack = o->AddComponent<game::PlayerAttack>();
    eng::GameObject* area = rig.scene.Add(std::move(o));
    rig.Frames(1);
    EXPECT_FALSE(attack->ColliderOn());
    attack->BeginAttackSequence();
    // Frames add up across this test: 44, 47, 87, 115, 119 and 154. The delay ends at 45 frames
    // and growth at 85, so the scale is full at 87.
    rig.Frames(44);  // 0.73 s: still waiting out the 0.75 s delay
    EXPECT_FALSE(attack->ColliderOn());
    rig.Frames(3);
    EXPECT_TRUE(attack->ColliderOn());
    rig.Frames(40);  // the growth takes 2/3 s
    EXPECT_FLOAT_EQ(area->transform().localScale().x, 15.0f);
    // Shrinking is due 0.75 + 1.2 = 1.95 seconds in, at frame 117. The collider is still on at 115
    // and off by 119, so it stops hitting as the shrinking begins, before the area has vanished.
    rig.Frames(28);  // 1.2 s after the growth began, the shrinking starts
    EXPECT_TRUE(attack->ColliderOn());
    rig.Frames(4);
    EXPECT_FALSE(attack->ColliderOn());
    rig.Frames(35);
    EXPECT_FLOAT_EQ(area->transform().localScale().x, 0.0f);
}

}  // namespace
