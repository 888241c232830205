/*
 * Checks how the world data picks a background set from the run's current world, and how it draws
 * a random tint. The fixture builds four sets and links the run stats and the world data to each
 * other before enabling either.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "game/core/GameStats.h"
#include "game/progress/PersistentStats.h"
#include "game/scenery/WorldData.h"

using namespace game;

namespace {

struct WorldDataTest : ::testing::Test {
    eng::AssetDatabase assets;
    PersistentStats* persistent = assets.Create<PersistentStats>("PersistentStats");
    GameStats* stats = assets.Create<GameStats>("GameStats");
    WorldData* world = assets.Create<WorldData>("WorldData");

    void SetUp() override {
        for (int i = 0; i < 4; ++i)
            world->BackgroundSets.push_back(assets.Create<WorldBackgrounds>("Set" + std::to_string(i)));
        stats->persistentStats = persistent;
        stats->worldData = world;
        world->Stats = stats;
        // Swallows whatever is logged while the assets are enabled. It ends with SetUp, so a test
        // that counts errors starts its own capture.
        eng::LogCapture quiet;
        stats->OnEnable();
        world->OnEnable();
    }
};

TEST_F(WorldDataTest, CurrentSetFollowsTheRunsWorld) {
    EXPECT_EQ(world->CurrentBackgroundSet, world->BackgroundSets[0]);
    // With four sets the world goes 0, 1, 2, 3 and then wraps to 1 instead of 0.
    for (int i = 0; i < 4; ++i) stats->IncrementCurrentWorld();
    EXPECT_EQ(world->GetCurrentWorld(), 1);
    world->UpdateBackgroundSet();
    EXPECT_EQ(world->CurrentBackgroundSet, world->BackgroundSets[1]);
}

TEST_F(WorldDataTest, AWorldWithoutASetKeepsTheCurrentOne) {
    world->BackgroundSets.resize(1);
    stats->IncrementCurrentWorld();  // one set: the wrap lands on 1, which has none
    eng::LogCapture log;
    world->UpdateBackgroundSet();
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(world->CurrentBackgroundSet, world->BackgroundSets[0]);

    // With no stats assigned, the current world reads as 0.
    WorldData unwired;
    EXPECT_EQ(unwired.GetCurrentWorld(), 0);
}

TEST_F(WorldDataTest, TintShiftStaysBrightAndOpaque) {
    // A fixed seed repeats the same 2000 tints on every run, so the bound on the lowest channel
    // cannot fail by chance.
    eng::Random::Seed(99);
    float lowest = 1.0f;
    for (int i = 0; i < 2000; ++i) {
        world->SetTintShift();
        const eng::Color c = world->TintColor;
        for (float ch : {c.r, c.g, c.b}) {
            EXPECT_GE(ch, 0.1f);
            EXPECT_LE(ch, 1.0f);
            lowest = std::min(lowest, ch);
        }
        EXPECT_EQ(c.a, 1.0f);
    }
    EXPECT_LT(lowest, 0.12f);  // the whole range is in use, not a fixed colour
}

}  // namespace
