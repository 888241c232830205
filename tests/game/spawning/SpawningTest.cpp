/*
 * Drives a SpawningManager and its PoolManager through whole frames and direct calls, with the
 * camera moved by hand to stand for travel along the course. Each test loads templates, describes
 * the pools with Data and then calls MakeSpawner, in that order, because Data looks templates up
 * by name. New pieces join the back of the active list and removals take its head; the checks
 * cover which kind is chosen, where it lands and how many entries remain.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/LogCapture.h"
#include "game/progress/PersistentStats.h"
#include "game/scenery/WorldData.h"
#include "game/spawning/PoolManager.h"
#include "game/spawning/SpawningManager.h"
#include "tests/game/spawning/CourseTestKit.h"
#include "tests/game/spawning/CourseTestPiece.h"

namespace {

using coursekit::PieceJson;
using game::Poolable;
using game::PoolDataHelper;
using game::PoolFlag;
using game::PoolManager;
using game::SpawningManager;

// A spawning manager over test pieces, with the floor at -4 and the ceiling at 4; the view is 20 wide.
struct SpawningTest : ::testing::Test {
    coursekit::CourseRig rig;
    game::WorldData* world = nullptr;
    game::PersistentStats* progress = nullptr;
    // Null until MakeSpawner runs, and from then on the manager made last.
    SpawningManager* spawner = nullptr;

    void SetUp() override {
        world = rig.assets.Create<game::WorldData>("WorldData");
        world->BackgroundSets.resize(4);
        world->Stats = rig.stats;
        rig.stats->worldData = world;
        progress = rig.assets.Create<game::PersistentStats>("PersistentStats");
    }

    SpawningManager* MakeSpawner(std::vector<PoolDataHelper> normal, std::vector<PoolDataHelper> boss = {},
                                 float startingX = 0) {
        auto course = std::make_unique<eng::GameObject>("Course");
        auto* s = course->AddComponent<SpawningManager>();
        eng::GameObject* floor = rig.scene.CreateObject("Floor");
        floor->transform().SetPosition({0, -4, 0});
        eng::GameObject* ceiling = rig.scene.CreateObject("Ceiling");
        ceiling->transform().SetPosition({0, 4, 0});
        s->Floor = floor;
        s->Ceiling = ceiling;
        s->worldData = world;
        s->pStats = progress;
        s->startingXPosition = startingX;
        s->normalPoolData = std::move(normal);
        s->bossPoolData = std::move(boss);
        // Added last, with the fields already set, because the pools are built on being added:
        // tests use pm() without running a frame first. Moving the unique_ptr leaves the object
        // where it is, so s stays valid.
        rig.scene.Add(std::move(course));
        spawner = s;
        return s;
    }
    PoolManager& pm() { return *spawner->GetPoolManager(); }
    PoolDataHelper Data(PoolFlag flag, int shares, std::initializer_list<const char*> names) {
        std::vector<eng::Template*> t;
        for (const char* n : names) t.push_back(rig.Tmpl(n));
        return {flag, shares, t};
    }
};

TEST_F(SpawningTest, KindsAreDrawnByShareAndZeroSharesNeverAppear) {
    rig.LoadTemplates({{"O.json", PieceJson("O", "OBSTACLE", 1)},
                       {"C.json", PieceJson("C", "COLLECTIBLE", 1)},
                       {"P.json", PieceJson("P", "PROJECTILE", 1)},
                       {"U.json", PieceJson("U", "POWERUP", 1)}});
    // Unlocked, so that the zero share alone keeps powerups out.
    progress->UnlockedPowerups = true;
    MakeSpawner({Data(PoolFlag::OBSTACLE, 6, {"O"}), Data(PoolFlag::COLLECTIBLE, 3, {"C"}),
                 Data(PoolFlag::PROJECTILE, 1, {"P"}), Data(PoolFlag::POWERUP, 0, {"U"})});
    std::map<PoolFlag, int> placed;
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
        pm().Spawn(0);
        placed[pm().GetMostRecent()->GetFlag()]++;
    }
    // The list holds one entry per placement, not per copy: 3000 entries come from rings of three.
    EXPECT_EQ(pm().GetActiveCount(), static_cast<size_t>(n));
    EXPECT_EQ(placed[PoolFlag::POWERUP], 0);
    // Shares of 6, 3, 1 and 0 add up to 10, which gives expected parts of 0.6 and 0.1.
    EXPECT_NEAR(placed[PoolFlag::OBSTACLE] / static_cast<double>(n), 0.6, 0.03);
    EXPECT_NEAR(placed[PoolFlag::PROJECTILE] / static_cast<double>(n), 0.1, 0.02);
}

TEST_F(SpawningTest, LockedPowerupsAloneMeanNothingIsPlacedEachFrame) {
    rig.LoadTemplates({{"U.json", PieceJson("U", "POWERUP", 1)}});
    MakeSpawner({Data(PoolFlag::POWERUP, 5, {"U"})});
    eng::LogCapture log;
    spawner->StartSpawnSequence();
    rig.Frames(3);
    // One attempt from StartSpawnSequence and one in each of the three frames make four. Each
    // gives up after its draws and leaves the spawning flag down, so the next frame can try again.
    EXPECT_EQ(log.Count("no admissible pool kind in 50 draws"), 4);
    EXPECT_EQ(pm().GetActiveCount(), 0u);
    EXPECT_FALSE(pm().GetIsSpawning());
}

TEST_F(SpawningTest, TheFiftyFirstCandidateIsPlacedWhateverItIs) {
    rig.LoadTemplates({{"Late.json", PieceJson("Late", "OBSTACLE", 1, 3, 2, 2, R"(, "minWorldReq": 2)")}});
    MakeSpawner({Data(PoolFlag::OBSTACLE, 1, {"Late"})});
    // Worlds ascend because the loop below can only count up. The piece requires world 2, so in
    // worlds 0 and 1 fifty candidates are refused and the 51st stays; each candidate leaves an
    // entry in the active list.
    struct Case {
        int world;
        size_t candidates;
    } cases[] = {{0, 51}, {1, 51}, {2, 1}};
    for (const Case& c : cases) {
        while (rig.stats->GetCurrentWorld() < c.world) rig.stats->IncrementCurrentWorld();
        pm().DeactivateAllOnScreen();
        pm().Spawn(3);
        EXPECT_EQ(pm().GetActiveCount(), c.candidates) << "world " << c.world;
        Poolable* placed = pm().GetMostRecent();
        EXPECT_TRUE(placed->gameObject()->activeSelf());
        // Slot 3 plus a half width of 1.
        EXPECT_FLOAT_EQ(placed->transform().position().x, 4.0f);
        EXPECT_FALSE(pm().GetIsSpawning());
    }
}

TEST_F(SpawningTest, PowerupsMustPassTheirOwnTest) {
    rig.LoadTemplates({{"U.json", PieceJson("U", "POWERUP", 1, 3, 2, 2, R"(, "admit": false)")},
                       {"O.json", PieceJson("O", "OBSTACLE", 1, 3, 2, 2, R"(, "admit": false)")}});
    progress->UnlockedPowerups = true;
    MakeSpawner({Data(PoolFlag::POWERUP, 1, {"U"}), Data(PoolFlag::OBSTACLE, 1, {"O"})});
    pm().GenerateFromPool(PoolFlag::POWERUP, 0.0f);
    // Powerups are unlocked, so it is CanSpawn that refuses 50 candidates before the 51st is kept.
    EXPECT_EQ(pm().GetActiveCount(), 51u);
    pm().DeactivateAllOnScreen();
    pm().GenerateFromPool(PoolFlag::OBSTACLE, 0.0f);  // other kinds skip the test
    EXPECT_EQ(pm().GetActiveCount(), 1u);
}

TEST_F(SpawningTest, NextPieceComesInTheFirstFramePastTheFarEnd) {
    // 2 wide with a fixed free space of 5 (a quarter of the 20-wide view).
    rig.LoadTemplates({{"O.json", PieceJson("O", "OBSTACLE", 1, 3, 2, 2,
                                            R"(, "MinVarDistPortion": 0.25, "MaxVarDistPortion": 0.25)")}});
    MakeSpawner({Data(PoolFlag::OBSTACLE, 1, {"O"})}, {}, 8);
    spawner->StartSpawnSequence();  // left edge at the view's right edge (10) + 8: right edge at 20
    ASSERT_EQ(pm().GetActiveCount(), 1u);
    // Adding the free space of 5 puts the far end at 25, the point that the view's right edge has
    // to pass.
    EXPECT_FLOAT_EQ(pm().GetMostRecent()->GetBaseRightX(), 20.0f);
    rig.MoveCamera(15.0f);  // right edge exactly 25: not yet
    rig.Frames(1);
    EXPECT_EQ(pm().GetActiveCount(), 1u);
    rig.MoveCamera(15.5f);
    rig.Frames(1);
    ASSERT_EQ(pm().GetActiveCount(), 2u);
    // The new left edge lies on the view's edge at 25.5, not on the far end at 25; the half width
    // of 1 gives the centre.
    EXPECT_FLOAT_EQ(pm().GetMostRecent()->transform().position().x, 25.5f + 1.0f);
    rig.Frames(1);  // one piece per frame at most, and only once its predecessor's far end is in view
    EXPECT_EQ(pm().GetActiveCount(), 2u);
}

TEST_F(SpawningTest, AVisibleHeadHoldsBackEveryRemovalBehindIt) {
    rig.LoadTemplates({{"Long.json", PieceJson("Long", "OBSTACLE", 1, 1, 40, 1)},
                       {"Short.json", PieceJson("Short", "OBSTACLE", 1, 2, 1, 1)}});
    MakeSpawner({Data(PoolFlag::OBSTACLE, 1, {"Long", "Short"})});
    // Sets the two states by hand, since StartSpawnSequence would place a piece of its own.
    spawner->UpdateHasStarted(true);
    spawner->UpdateShouldSpawn(true);
    Poolable* longPiece =
        pm().GenerateFromPool(PoolFlag::OBSTACLE, eng::Vec2{20, 0}, "Long");  // right edge 40
    pm().GenerateFromPool(PoolFlag::OBSTACLE, eng::Vec2{22, 0}, "Short");
    pm().GenerateFromPool(PoolFlag::OBSTACLE, eng::Vec2{24, 0}, "Short");
    // Marks a spawn as under way; the counts below rely on no new piece being added while the
    // camera moves.
    pm().SetIsSpawning(true);
    rig.MoveCamera(45);  // left edge 35: both short pieces are behind the view, the long one is not
    rig.Frames(5);
    EXPECT_EQ(pm().GetActiveCount(), 3u);
    // Now past the long piece's right edge at 40. One frame takes off one entry, so the two short
    // pieces need two more frames.
    rig.MoveCamera(51);  // left edge 41
    rig.Frames(1);
    EXPECT_EQ(pm().GetActiveCount(), 2u);
    EXPECT_FALSE(longPiece->gameObject()->activeSelf());
    EXPECT_EQ(pm().GetActiveAt(0)->GetName(), "Short");
    rig.Frames(2);
    EXPECT_EQ(pm().GetActiveCount(), 0u);
}

TEST_F(SpawningTest, ChargeMeterEmptiesTheCourseUntilTheBossRewardAndBossFormatsOnly) {
    rig.LoadTemplates(
        {{"O.json", PieceJson("O", "OBSTACLE", 1)},
         {"BossWall.json", PieceJson("BossWall", "BOSSFORMAT", 1, 3, 2, 2,
                                     R"(, "MinVarDistPortion": 0.1, "MaxVarDistPortion": 0.2)")},
         {"Reward.json", PieceJson("Reward", "BOSSREWARD", 1, 1)}});
    // Neither boss kind has shares; the boss sequence selects them by kind instead.
    MakeSpawner({Data(PoolFlag::OBSTACLE, 1, {"O"})},
                {Data(PoolFlag::BOSSFORMAT, 0, {"BossWall"}), Data(PoolFlag::BOSSREWARD, 0, {"Reward"})});
    spawner->StartSpawnSequence();
    spawner->StartBossSequence();
    float x = 0;
    int bossPieces = 0;
    Poolable* last = pm().GetMostRecent();
    // 300 frames of 0.2 cover 60 units. A wall is 2 wide with a gap of 2 to 4, so one fits about
    // every 4 to 6 units.
    for (int i = 0; i < 300; ++i) {
        rig.MoveCamera(x += 0.2f);
        rig.Frames(1);
        // A change of pointer marks a new piece, which works because a ring of three does not give
        // the same copy twice in a row.
        if (pm().GetMostRecent() != last) {
            last = pm().GetMostRecent();
            ASSERT_EQ(last->GetName(), "BossWall");
            ++bossPieces;
        }
    }
    EXPECT_GT(bossPieces, 5);
    EXPECT_GT(pm().GetActiveCount(), 2u);
    EXPECT_EQ(pm().GetMostRecent()->GetName(), "BossWall");

    spawner->OnChargeMeterFilled();
    EXPECT_EQ(pm().GetActiveCount(), 0u);
    // 30 units of travel, several times the spacing of the walls, have to pass with nothing
    // placed.
    for (int i = 0; i < 60; ++i) {
        rig.MoveCamera(x += 0.5f);
        rig.Frames(1);
    }
    EXPECT_EQ(pm().GetActiveCount(), 0u);

    // Places the reward within the call; no frame runs before the checks.
    spawner->FinishBossSequence();
    ASSERT_EQ(pm().GetActiveCount(), 1u);
    EXPECT_EQ(pm().GetMostRecent()->GetName(), "Reward");
    // Uses the accumulated x, so that float drift from the many additions is on both sides.
    EXPECT_FLOAT_EQ(pm().GetMostRecent()->transform().position().x,
                    x + 10.0f + 1.0f);  // left edge on the view's edge
    EXPECT_FALSE(pm().GetBossSequenceState());
}

TEST_F(SpawningTest, ResumingBeforeAStartDoesNothing) {
    rig.LoadTemplates({{"O.json", PieceJson("O", "OBSTACLE", 1)}});
    MakeSpawner({Data(PoolFlag::OBSTACLE, 1, {"O"})});
    // Ignored, as no start has happened yet; after StartSpawnSequence the same call does resume a
    // paused course.
    spawner->UpdateShouldSpawn(true);
    EXPECT_FALSE(spawner->GetShouldSpawn());
    rig.Frames(2);
    EXPECT_EQ(pm().GetActiveCount(), 0u);
    spawner->StartSpawnSequence();
    spawner->UpdateShouldSpawn(false);
    spawner->UpdateShouldSpawn(true);
    EXPECT_TRUE(spawner->GetShouldSpawn());
    spawner->ResetAll();
    EXPECT_FALSE(spawner->GetShouldSpawn());
    EXPECT_EQ(pm().GetActiveCount(), 0u);
}

TEST_F(SpawningTest, ASecondSpawningManagerRemovesItself) {
    rig.LoadTemplates({{"O.json", PieceJson("O", "OBSTACLE", 1)}});
    SpawningManager* first = MakeSpawner({Data(PoolFlag::OBSTACLE, 1, {"O"})});
    // From here on pm() is not usable, because spawner points to the second manager, whose pool
    // manager is null.
    SpawningManager* second = MakeSpawner({Data(PoolFlag::OBSTACLE, 1, {"O"})});
    EXPECT_TRUE(first->gameObject()->dontDestroyOnLoad());
    EXPECT_NE(first->GetPoolManager(), nullptr);
    EXPECT_EQ(second->GetPoolManager(), nullptr);
    // The destroy is only requested so far, as no frame has run, so second can still be read.
    EXPECT_TRUE(second->gameObject()->destroyRequested());
}

TEST_F(SpawningTest, APoolThatHandsOutNothingLeavesNoEntryAndDoesNotStall) {
    rig.LoadTemplates({{"O.json", PieceJson("O", "OBSTACLE", 0)}});
    MakeSpawner({Data(PoolFlag::OBSTACLE, 1, {"O"}), Data(PoolFlag::PROJECTILE, 0, {})});
    eng::LogCapture log;
    // The pool exists but its one template has no shares. The spawning flag has to be down after
    // this failure too, or later spawns would be held back.
    EXPECT_EQ(pm().GenerateFromPool(PoolFlag::OBSTACLE, 0.0f), nullptr);
    EXPECT_EQ(pm().GetActiveCount(), 0u);
    EXPECT_FALSE(pm().GetIsSpawning());
    // No boss data was given, so no pool has this flag. The value 42 below is logged as a number,
    // where a known flag is logged by name.
    EXPECT_EQ(pm().GenerateFromPool(PoolFlag::BOSSREWARD, 0.0f), nullptr);
    EXPECT_EQ(log.Count("ERROR: Flag BOSSREWARD doesn't represent a valid pool!"), 1);
    EXPECT_EQ(pm().GenerateFromPool(static_cast<PoolFlag>(42), 0.0f), nullptr);
    EXPECT_EQ(log.Count("ERROR: Flag 42 doesn't represent a valid pool!"), 1);
}

}  // namespace
