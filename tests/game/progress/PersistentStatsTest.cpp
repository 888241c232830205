/*
 * Checks the coin balance, the results of the last run and the best distance kept by
 * PersistentStats. The fixture connects one coin update channel to a listener that counts the
 * raises and reads the balance back while the raise is still in progress. That shows both whether
 * a change was announced and whether it had already been applied by then.
 */
#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/progress/PersistentStats.h"

using namespace game;

namespace {

struct PersistentStatsTest : ::testing::Test {
    eng::AssetDatabase assets;  // outlives the scene: listeners unregister as it is torn down
    eng::Scene scene;
    EventManager* events = assets.Create<EventManager>("EventManager");
    PersistentStats* stats = assets.Create<PersistentStats>("PersistentStats");
    int coinUpdates = 0;
    // Starts at a value no test expects, so a listener that never ran cannot pass for one that saw
    // a real balance.
    int balanceSeen = -1;

    void SetUp() override {
        GameEvent* e = assets.Create<GameEvent>(EventConstants::COIN_UPDATE_EVENT);
        events->gameEvents = {e};
        events->PopulateGameEventMap();
        stats->eventManager = events;
        eng::GameObject* o = scene.CreateObject("Shop");
        // Kept inactive while the listener is put together, so that it is enabled only once its
        // Event is set; registration depends on that field.
        o->SetActive(false);
        auto* l = o->AddComponent<GameEventListener>();
        l->Event = e;
        l->Response.Add([this] {
            ++coinUpdates;
            balanceSeen = stats->GetTotalCoins();
        });
        o->SetActive(true);
    }
};

TEST_F(PersistentStatsTest, StartsAtItsDefaults) {
    EXPECT_EQ(stats->GetTotalCoins(), 0);
    EXPECT_EQ(stats->GetBaseBossSpawnDistance(), 150.0f);
    EXPECT_EQ(stats->GetBaseBossCoinKillAmount(), 5);
    EXPECT_EQ(stats->GetBaseBossKillCoinAmount(), 5);
    EXPECT_FALSE(stats->UnlockedPowerups);
    EXPECT_EQ(stats->EquippedSkin, nullptr);
    EXPECT_EQ(stats->GetBestDistance(), 0);
}

TEST_F(PersistentStatsTest, SpendingRaisesTheUpdateAfterTheBalanceChangedButSettingDoesNot) {
    stats->SetCoins(1000);
    EXPECT_EQ(coinUpdates, 0);
    // Takes a signed change, so spending is a negative amount: 1000 - 250 = 750.
    stats->UpdateCoins(-250);
    EXPECT_EQ(stats->GetTotalCoins(), 750);
    EXPECT_EQ(coinUpdates, 1);
    EXPECT_EQ(balanceSeen, 750);  // listeners read the new balance
    stats->SetCoins(750);
    EXPECT_EQ(coinUpdates, 1);
}

TEST_F(PersistentStatsTest, TheBalanceStopsAtTheIntegerLimitsInsteadOfWrapping) {
    // In the first case the true sum is 2147484000, which is 353 above the largest int; in the
    // third it is 352 below the smallest. The last case reaches 0 from the upper limit without
    // being capped. The smallest int is written as a subtraction because 2147483648 does not fit
    // in an int.
    const struct {
        int start, change, expected;
    } cases[] = {
        {2147483000, 1000, 2147483647},
        {2147483647, 2147483647, 2147483647},
        {-2147483000, -1000, -2147483647 - 1},
        {2147483647, -2147483647, 0},
    };
    for (const auto& c : cases) {
        stats->SetCoins(c.start);
        stats->UpdateCoins(c.change);
        EXPECT_EQ(stats->GetTotalCoins(), c.expected) << c.start << " + " << c.change;
    }
    EXPECT_EQ(coinUpdates, 4);  // a capped change is still a change to show
}

TEST_F(PersistentStatsTest, RunResultsAreStoredInOrderAndShortArraysRefused) {
    // The order is score, distance, coins, bosses. The four values differ, so a mix-up would be
    // noticed.
    const int run[] = {1500, 120, 3, 0};
    stats->SetScoreVariables(run);
    EXPECT_EQ(stats->GetTotalScoreRun(), 1500);
    EXPECT_EQ(stats->GetTotalDistanceRun(), 120);
    EXPECT_EQ(stats->GetTotalCoinsRun(), 3);
    EXPECT_EQ(stats->GetTotalBossesKilledRun(), 0);

    eng::LogCapture log;
    // Two values instead of four: the call logs one error, and the score stays at 1500 rather than
    // becoming 9.
    const int shortRun[] = {9, 9};
    stats->SetScoreVariables(shortRun);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(stats->GetTotalScoreRun(), 1500);
}

TEST_F(PersistentStatsTest, BestDistanceIsSetUnconditionally) {
    stats->SetBestDistance(500);
    // A shorter distance replaces a longer one, so a caller that wants to keep the maximum has to
    // compare first.
    stats->SetBestDistance(120);
    EXPECT_EQ(stats->GetBestDistance(), 120);
}

}  // namespace
