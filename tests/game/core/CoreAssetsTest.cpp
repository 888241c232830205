/*
 * Copies three shipped JSON files into a scratch project, loads them through ProjectLoader into a
 * fresh AssetDatabase, enables every asset and then looks assets up by type and name. The tests
 * cover the event channels, the references between the statistics assets, and the background sets.
 * Directory and database are rebuilt for each test, so no test sees values changed by another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/LogCapture.h"
#include "engine/data/ProjectLoader.h"
#include "engine/render/Sprite.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameStats.h"
#include "game/progress/PersistentStats.h"
#include "game/scenery/WorldData.h"
#include "tests/support/ScratchDir.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Loads the shipped channel, statistics and background files on their own, so a fault shows here by name.
struct CoreAssetsTest : ::testing::Test {
    eng::AssetDatabase assets;
    testsupport::ScratchDir dir;

    void SetUp() override {
        fs::create_directories(dir.path() / "assets");
        const fs::path shipped = fs::path(RUNNER_SOURCE_DIR) / "assets" / "assets";
        for (const char* f : {"events.json", "stats.json", "backgrounds.json"})
            fs::copy_file(shipped / f, dir.path() / "assets" / f);
        eng::ProjectLoader::LoadAssets(dir.path(), assets);
        // Declared after LoadAssets, so it captures only what enabling the assets logs.
        eng::LogCapture quiet;
        assets.EnableAll();
    }
};

TEST_F(CoreAssetsTest, EveryEventNameHasItsChannel) {
    auto* manager = assets.Find<EventManager>("EventManager");
    ASSERT_NE(manager, nullptr);
    // Sixty entries and sixty distinct names, each found below under its own spelling, leave no
    // room for a spare or doubled channel.
    EXPECT_EQ(manager->gameEvents.size(), 60u);
    for (const char* name : EventConstants::ALL_EVENT_NAMES) {
        GameEvent* e = manager->GetGameEvent(name);
        ASSERT_NE(e, nullptr) << name;
        // Lookup ignores case, so the exact spelling has to be compared separately.
        EXPECT_EQ(e->name(), name);
    }
}

TEST_F(CoreAssetsTest, StatisticsAreWiredAndResetOnLoad) {
    auto* stats = assets.Find<GameStats>("GameStats");
    auto* persistent = assets.Find<PersistentStats>("PersistentStats");
    auto* world = assets.Find<WorldData>("WorldData");
    ASSERT_TRUE(stats && persistent && world);
    EXPECT_EQ(stats->persistentStats, persistent);
    EXPECT_EQ(stats->eventManager, assets.Find<EventManager>("EventManager"));
    EXPECT_EQ(stats->worldData, world);
    EXPECT_EQ(persistent->eventManager, stats->eventManager);
    EXPECT_GT(persistent->GetBossSpawnIncrement(), 0.0f);
    EXPECT_EQ(stats->GetBossCoinKillRequirement(), 5);
    // The starting distance varies within a range, so the test pins the two ends and not one
    // value.
    EXPECT_GE(stats->GetBossSpawnDistance(), 450.0f);
    EXPECT_LE(stats->GetBossSpawnDistance(), 487.5f);
}

TEST_F(CoreAssetsTest, EveryWorldHasACompleteBackgroundSet) {
    auto* world = assets.Find<WorldData>("WorldData");
    ASSERT_NE(world, nullptr);
    // IncrementCurrentWorld wraps to world 1, so a second set has to exist for it to land on.
    ASSERT_GE(world->BackgroundSets.size(), 2u);
    EXPECT_EQ(world->Stats, assets.Find<GameStats>("GameStats"));
    EXPECT_EQ(world->CurrentBackgroundSet, world->BackgroundSets[0]);
    for (const WorldBackgrounds* set : world->BackgroundSets) {
        ASSERT_NE(set, nullptr);
        EXPECT_NE(set->SkyBackdrop, nullptr) << set->name();
        EXPECT_NE(set->Flooring, nullptr) << set->name();
        EXPECT_GT(set->BackgroundLength, 0.0f);
        ASSERT_FALSE(set->BackgroundLayers.empty()) << set->name();
        for (const Backgrounds& layer : set->BackgroundLayers) {
            EXPECT_FALSE(layer.LayerSprites.empty()) << set->name();
            for (const eng::Sprite* s : layer.LayerSprites) EXPECT_NE(s, nullptr) << set->name();
        }
    }
}

}  // namespace
