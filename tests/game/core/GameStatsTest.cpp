/*
 * Tests the statistics of a run in GameStats: distance, coins, the boss meter, death, world
 * changes, score and label texts. The fixture wires one GameStats to an EventManager,
 * PersistentStats and WorldData and puts counting listeners on three events, so a test drives the
 * statistics and reads back values, counters and captured log lines. Channels must be listed
 * before the manager's map is built, and the references must be set before OnEnable, which starts
 * the run from them. Two tests do without the fixture: one for the distance format and one for a
 * GameStats with no references.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/GameStats.h"
#include "game/progress/PersistentStats.h"
#include "game/scenery/WorldData.h"

using namespace game;

namespace {

// The run statistics wired to their companions, with counters on the events they raise.
struct GameStatsTest : ::testing::Test {
    eng::AssetDatabase assets;  // outlives the scene: listeners unregister as it is torn down
    eng::Scene scene;
    // Members initialise in declaration order, so assets has to stay above the four Create calls
    // that use it.
    EventManager* events = assets.Create<EventManager>("EventManager");
    PersistentStats* persistent = assets.Create<PersistentStats>("PersistentStats");
    WorldData* world = assets.Create<WorldData>("WorldData");
    GameStats* stats = assets.Create<GameStats>("GameStats");
    // Raise counts for the three events, written through the references that Count hands to its
    // listeners.
    int meterFilled = 0, deathStarts = 0, coinUpdates = 0;

    void SetUp() override {
        // A fixed seed gives the same random draws on every run of the tests.
        eng::Random::Seed(1234);
        Count(EventConstants::PLAYER_CHARGE_METER_FILLED, meterFilled);
        Count(EventConstants::DEATH_START_EVENT_NAME, deathStarts);
        Count(EventConstants::COIN_UPDATE_EVENT, coinUpdates);
        // Has to follow the Count calls, which append to gameEvents; a channel added later would
        // not be found by name.
        events->PopulateGameEventMap();
        persistent->eventManager = events;
        // The fixed part of each later boss distance; the bounds in
        // LaterBossDistancesGrowFromTheCurrentOne rely on this 150.
        persistent->BossSpawnIncrementAmount = 150;
        stats->persistentStats = persistent;
        stats->eventManager = events;
        stats->worldData = world;
        world->Stats = stats;
        SetWorldCount(3);
        // Comes last because the reset it brings about reads the persistent values wired above.
        stats->OnEnable();
    }
    // Creates the channel, lists it with the manager and hangs a listener on it. The counter is
    // captured by reference, so it has to live as long as the channel can be raised.
    void Count(const char* name, int& counter) {
        GameEvent* e = assets.Create<GameEvent>(name);
        events->gameEvents.push_back(e);
        eng::GameObject* o = scene.CreateObject(name);
        o->SetActive(false);
        auto* l = o->AddComponent<GameEventListener>();
        l->Event = e;
        l->Response.Add([&counter] { ++counter; });
        o->SetActive(true);
    }
    // Swaps the list for n new sets. The sets replaced here stay in the database, and naming the
    // new ones after its growing size keeps the names apart.
    void SetWorldCount(int n) {
        world->BackgroundSets.clear();
        for (int i = 0; i < n; ++i)
            world->BackgroundSets.push_back(
                assets.Create<WorldBackgrounds>("World" + std::to_string(assets.size())));
    }
};

TEST_F(GameStatsTest, ResetStartsTheRunAfreshFromThePersistentValues) {
    // Moves the values away from their starting state first, so that one the reset leaves out
    // shows up in the checks below.
    stats->UpdateDistance(900);
    stats->UpdateCoins(12);
    stats->UpdateBossCoins(2);
    stats->TryKill();
    stats->IncrementBossKills();
    stats->IncrementCurrentWorld();
    stats->SetInvincibility(true);

    // The distance is drawn anew at each reset, and a single draw could fall inside the range by
    // luck.
    for (int i = 0; i < 200; ++i) {
        eng::LogCapture log;
        stats->ResetStats();
        EXPECT_GE(stats->GetBossSpawnDistance(), 450.0f);
        EXPECT_LE(stats->GetBossSpawnDistance(), 487.5f);
        EXPECT_EQ(log.Count("Resetting stats..."), 1);
        EXPECT_EQ(log.Count("------------------------INIT BOSS SPAWN DISTANCE"), 1);
    }
    EXPECT_EQ(stats->GetBossCoinKillRequirement(), 5);
    EXPECT_EQ(stats->GetMaxMeterVal(), 5.0f);
    EXPECT_EQ(stats->GetMeterVal(), 0.0f);
    EXPECT_EQ(stats->GetDistance(), 0);
    EXPECT_EQ(stats->GetCoins(), 0);
    EXPECT_EQ(stats->GetBossCoinsCollected(), 0);
    EXPECT_FALSE(stats->IsDead());
    EXPECT_EQ(stats->GetDeathCount(), 0);
    EXPECT_EQ(stats->GetBossKills(), 0);
    EXPECT_EQ(stats->GetCurrentWorld(), 0);
    EXPECT_FALSE(stats->GetBossEncounterCheck());
    EXPECT_TRUE(stats->IsInvincible());  // the barrier's flag is not the reset's business

    // A changed base requirement is what the next reset uses.
    persistent->SetBossCoinKillAmount(8);
    stats->ResetStats();
    EXPECT_EQ(stats->GetBossCoinKillRequirement(), 8);
    EXPECT_EQ(stats->GetMaxMeterVal(), 8.0f);
}

TEST_F(GameStatsTest, LaterBossDistancesGrowFromTheCurrentOne) {
    const float first = stats->GetBossSpawnDistance();
    stats->UpdateDistance(460);
    eng::LogCapture log;
    stats->SetBossDistanceSpawn();
    // + 150 + (460 / [1.15, 1.35] + 100)
    const float grown = stats->GetBossSpawnDistance() - first;
    // 460 / 1.35 is about 340.7 and 460 / 1.15 is 400, so the growth lies between about 590.7 and
    // 650. The 0.01 absorbs float rounding.
    EXPECT_GE(grown, 150.0f + 460.0f / 1.35f + 100.0f - 0.01f);
    EXPECT_LE(grown, 150.0f + 460.0f / 1.15f + 100.0f + 0.01f);
    EXPECT_EQ(log.Count("------------------------INCREMENTING BOSS SPAWN DISTANCE "), 1);
}

TEST_F(GameStatsTest, BossCoinsFillTheMeterOnceAndItStaysFullUntilReset) {
    stats->UpdateBossCoins(3);
    EXPECT_EQ(stats->GetBossCoinsCollected(), 3);
    EXPECT_EQ(stats->GetMeterVal(), 3.0f);
    EXPECT_EQ(meterFilled, 0);
    // Three coins of the five required: 3 / 5 = 0.6.
    EXPECT_FLOAT_EQ(stats->MeterFill(), 0.6f);

    eng::LogCapture log;
    // 3 + 3 = 6 passes the required 5. The event is raised once, the collected count goes to 0 and
    // does not keep the surplus coin, and the meter is held at its maximum of 5.
    stats->UpdateBossCoins(3);
    EXPECT_EQ(meterFilled, 1);
    EXPECT_EQ(log.Count("GAME STATS : BOSS DEFEATED"), 1);
    EXPECT_EQ(stats->GetBossCoinsCollected(), 0);
    EXPECT_EQ(stats->GetMeterVal(), 5.0f);
    EXPECT_EQ(stats->MeterFill(), 1.0f);

    // Two coins after the fill. Resetting the meter clears its value and the collected count but
    // leaves the total, which reads 2 and not 8.
    stats->UpdateBossCoins(2);
    stats->ResetMeterValues();
    EXPECT_EQ(stats->GetMeterVal(), 0.0f);
    EXPECT_EQ(stats->GetBossCoinsTotal(), 2);
    EXPECT_EQ(stats->GetBossCoinsCollected(), 0);
}

TEST_F(GameStatsTest, SecondLethalContactChangesNothing) {
    EXPECT_TRUE(stats->TryKill());
    // TryKill returns true only for the contact that kills, so a caller can tie one-time work to
    // the result. The death count and the event have to follow the same rule.
    EXPECT_FALSE(stats->TryKill());
    EXPECT_TRUE(stats->IsDead());
    EXPECT_EQ(stats->GetDeathCount(), 1);
    EXPECT_EQ(deathStarts, 1);
}

TEST_F(GameStatsTest, WorldsWrapToOneNotZero) {
    std::string visited;
    // With three sets the run goes 0, 1, 2 and then back to 1, so world 0 is seen only before the
    // first change.
    for (int i = 0; i < 6; ++i) {
        visited += std::to_string(stats->GetCurrentWorld());
        stats->IncrementCurrentWorld();
    }
    EXPECT_EQ(visited, "012121");
    stats->ResetCurrentWorld();
    EXPECT_EQ(stats->GetCurrentWorld(), 0);

    // Four sets: four changes bring the run back to world 1, as WorldData reads it.
    SetWorldCount(4);
    // The steps are 0 to 1, 2, 3 and then 1 again.
    for (int i = 0; i < 4; ++i) stats->IncrementCurrentWorld();
    EXPECT_EQ(world->GetCurrentWorld(), 1);
}

TEST_F(GameStatsTest, BossCoinRequirementGrowsWithTheWorldRoundingHalvesToEven) {
    // The growth is factor times world, rounded to a whole number, with a tie going to the even
    // neighbour.
    struct Case {
        float factor;
        int world;
        int growth;
    } cases[] = {
        {1.0f, 0, 0}, {1.5f, 0, 0},  {1.0f, 1, 1},  {1.49f, 1, 1}, {1.5f, 1, 2},
        {1.0f, 2, 2}, {1.25f, 2, 2}, {1.26f, 2, 3}, {1.5f, 2, 3},  {1.5f, 3, 4},  // 4.5 -> 4
        {1.5f, 5, 8},                                                             // 7.5 -> 8
    };
    // The ties tell the rounding rules apart: 1.5 x 1 goes up to 2, while 1.25 x 2 = 2.5 goes down
    // to 2, where rounding halves up would give 3.
    for (const Case& c : cases)
        EXPECT_EQ(GameStats::BossCoinKillIncrement(c.factor, c.world), c.growth)
            << c.factor << " x " << c.world;

    // With the real draw: world 0 keeps 5; world 1 adds 1 or 2; world 2 adds 2 or 3; the meter follows.
    stats->SetBossCoinKillAmount();
    EXPECT_EQ(stats->GetBossCoinKillRequirement(), 5);
    for (int w : {1, 2}) {
        stats->IncrementCurrentWorld();
        for (int i = 0; i < 50; ++i) {
            // The requirement keeps growing from call to call, so each step is measured from the
            // value just before it.
            const int before = stats->GetBossCoinKillRequirement();
            stats->SetBossCoinKillAmount();
            const int growth = stats->GetBossCoinKillRequirement() - before;
            EXPECT_TRUE(growth == w || growth == w + 1) << "world " << w << " grew by " << growth;
            // MeterFill divides by this maximum; if it lagged behind the requirement, the bar
            // would be full at the wrong number of coins.
            EXPECT_EQ(stats->GetMaxMeterVal(), static_cast<float>(stats->GetBossCoinKillRequirement()));
        }
    }
}

TEST_F(GameStatsTest, TryWorldChangePreparesTheNextBossCycle) {
    // World 0 adds nothing to the requirement. In world 1 it rises from 5 to 6 or 7, which the
    // check for at least 6 relies on.
    stats->IncrementCurrentWorld();
    stats->SetBossEncounterCheck(true);
    const float before = stats->GetBossSpawnDistance();
    stats->TryWorldChange();
    EXPECT_GT(stats->GetBossSpawnDistance(), before);
    EXPECT_GE(stats->GetBossCoinKillRequirement(), 6);
    EXPECT_FALSE(stats->GetBossEncounterCheck());
}

TEST_F(GameStatsTest, ScoreAndTheHandOverOfCoins) {
    for (int i = 0; i < 12; ++i) stats->UpdateCoins(1);
    stats->UpdateDistance(345);
    stats->IncrementBossKills();
    EXPECT_EQ(stats->CalculateScore(), 5650);

    persistent->SetCoins(100);
    // Adds the run's coins to the stored ones: 100 + 12 = 112.
    stats->UpdatePersistentStats();
    EXPECT_EQ(persistent->GetTotalCoins(), 112);
    // One raise in the whole test, not one for each of the twelve pickups.
    EXPECT_EQ(coinUpdates, 1);
}

TEST_F(GameStatsTest, CoinLabelPopsUpAndSettlesBack) {
    // Time is global, so it is reset here and again at the end to keep these ticks out of other
    // tests.
    eng::Time::Reset();
    eng::FrameLoop loop(scene);
    eng::GameObject* label = scene.CreateObject("CoinsText");
    stats->TweenCoinText(label);
    float peak = 1.0f;
    for (int i = 0; i < 12; ++i) {  // 0.3 s in frames of 1/40 s
        loop.Tick(0.025f);
        // The scale is seen only once a frame, so the top of 1.15 is caught only if a frame falls
        // on it or within the tolerance of 0.001.
        peak = std::max(peak, label->transform().localScale().x);
    }
    EXPECT_NEAR(peak, 1.15f, 1e-3f);
    EXPECT_NEAR(label->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(label->transform().localScale().y, 1.0f, 1e-4f);
    eng::Time::Reset();
}

TEST(GameStatsFormatTest, DistanceTextHasAtLeastFourDigits) {
    // Short numbers are padded to four digits and longer ones are not cut. The sign stands before
    // the padding and does not count as a digit, so -7 gives -0007m. The smallest int is included
    // because its positive counterpart does not fit in an int.
    struct Case {
        int distance;
        const char* text;
    } cases[] = {
        {0, "0000m"},
        {7, "0007m"},
        {1234, "1234m"},
        {9999, "9999m"},
        {56789, "56789m"},
        {-7, "-0007m"},
        {2147483647, "2147483647m"},
        {-2147483647 - 1, "-2147483648m"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameStats::ConvertDistanceToString(c.distance), c.text);
}

// The labels show the run's metre and the best, whatever was written on them in between.
TEST_F(GameStatsTest, DistanceLabelsFollowTheMetreAndTheBest) {
    auto* distance = scene.CreateObject("Distance")->AddComponent<eng::Text>();
    auto* best = scene.CreateObject("Best")->AddComponent<eng::Text>();
    stats->UpdateDistance(41);
    stats->UpdateDistanceText(distance);
    EXPECT_EQ(distance->GetText(), "0041m");
    stats->UpdateDistanceText(distance);
    EXPECT_EQ(distance->GetText(), "0041m");
    // The metre is still 41, so an update that skipped its work on an unchanged distance alone
    // would leave this text standing.
    distance->SetText("paused");
    stats->UpdateDistanceText(distance);
    EXPECT_EQ(distance->GetText(), "0041m");
    stats->UpdateDistance(12345);
    stats->UpdateDistanceText(distance);
    EXPECT_EQ(distance->GetText(), "12345m");
    // Going from five digits down to one must leave nothing of the longer text behind.
    stats->UpdateDistance(7);
    stats->UpdateDistanceText(distance);
    EXPECT_EQ(distance->GetText(), "0007m");

    // The best distance comes from PersistentStats, so the run's 7 metres have no influence on
    // this label.
    persistent->SetBestDistance(980);
    stats->UpdateHiScoreText(best);
    EXPECT_EQ(best->GetText(), "0980m");
    persistent->SetBestDistance(981);
    stats->UpdateHiScoreText(best);
    EXPECT_EQ(best->GetText(), "0981m");
}

TEST(GameStatsUnwiredTest, MissingReferencesAreLoggedNotFollowed) {
    GameStats stats;
    eng::LogCapture log;
    stats.ResetStats();  // no persistentStats: the fresh defaults
    EXPECT_EQ(stats.GetBossCoinKillRequirement(), 5);
    EXPECT_GE(stats.GetBossSpawnDistance(), 450.0f);
    EXPECT_TRUE(stats.TryKill());
    // Five coins meet the default requirement, so the call gets as far as the event it has no
    // manager to raise.
    stats.UpdateBossCoins(5);
    stats.IncrementCurrentWorld();
    // With no WorldData there is no number of worlds to wrap by, and the run stays in world 0.
    EXPECT_EQ(stats.GetCurrentWorld(), 0);
    stats.UpdatePersistentStats();
    // Five calls above need a reference that is not set, and five errors are expected in total.
    EXPECT_EQ(log.ErrorCount(), 5);
}

}  // namespace
