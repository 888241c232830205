// What each of the analytics manager's operations records, and that nothing is recorded without the
// player's permission even while the client runs.
#include <gtest/gtest.h>

#include "tests/game/analytics/AnalyticsTestKit.h"

namespace {

struct AnalyticsManagerTest : ::testing::Test, analyticskit::ManagerRig {
    // Runs each kind of logging call once. One pass leaves two death times behind, because
    // LogPlayerRun notes a death just as LogDeathTime does.
    void EveryOperation() {
        manager->LogDeathTime();
        manager->LogPlayerRun();
        manager->LogWorldProgressionStart();
        manager->LogWorldProgressionFail();
        manager->LogMagnetizerPurchase();
        manager->DesignEvent("Custom", 1);
        manager->ProgressionEvent(eng::ProgressionStatus::Start, "Custom");
    }
};

TEST_F(AnalyticsManagerTest, AStartedClientRecordsNothingUntilThePlayerAgrees) {
    // Starting the service directly goes round the manager, so the client runs while the manager
    // still holds no permission. The zero count below therefore has to come from the manager's own
    // check, not from a stopped client.
    analytics->Start();  // as a stored answer of an earlier session would have it
    ASSERT_TRUE(analytics->started());
    EveryOperation();
    EXPECT_EQ(analytics->recordedCount(), 0u);
    EXPECT_EQ(manager->DeathTimes().size(), 2u) << "deaths are counted all the same";

    manager->SetGDPRPermission(true);
    EveryOperation();
    EXPECT_GT(analytics->recordedCount(), 0u);

    // Withdrawing permission does two things at once: it stops the client and drops the events
    // recorded under the earlier consent, so the count falls back to zero before anything else is
    // logged.
    manager->SetGDPRPermission(false);
    EXPECT_FALSE(analytics->started());
    EXPECT_EQ(analytics->recordedCount(), 0u);
    EveryOperation();
    EXPECT_EQ(analytics->recordedCount(), 0u);
}

TEST_F(AnalyticsManagerTest, TheEndOfARunReportsTheRunsStatistics) {
    manager->SetGDPRPermission(true);
    // The figures differ where they can, such as 1234 against 57 and two encounters against one
    // kill, so a value reported under the wrong name shows up.
    stats->UpdateDistance(1234);
    stats->UpdateCoins(57);
    stats->IncrementBossEncounters();
    stats->IncrementBossEncounters();
    stats->IncrementBossKills();
    stats->IncrementDeathCount();
    stats->IncrementAdsWatched();
    stats->SetKilledByBoss();
    manager->LogPlayerRun();

    // KilledByEnviroment stays at 0 and must still be sent as an event with a value; a zero
    // statistic is reported, not left out.
    const std::pair<const char*, double> values[] = {
        {"Run:End:Distance", 1234},  {"Run:End:Coinscollected", 57},
        {"Run:End:BossKills", 1},    {"Run:End:BossEncounters", 2},
        {"Run:End:Deaths", 1},       {"Run:End:AdsWatched", 1},
        {"Run:End:KilledByBoss", 1}, {"Run:End:KilledByEnviroment", 0}};
    for (auto [name, value] : values) {
        const eng::AnalyticsEvent* e = Find(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->kind, eng::AnalyticsKind::Design) << name;
        EXPECT_TRUE(e->hasValue) << name;
        EXPECT_DOUBLE_EQ(e->value, value) << name;
    }
    const eng::AnalyticsEvent* death = Find("Stats:Run:Death 1");
    ASSERT_NE(death, nullptr);
    // The event holds a double while the death times are compared as floats, so the value is
    // narrowed first.
    EXPECT_FLOAT_EQ(static_cast<float>(death->value), manager->DeathTimes().back());

    // Read by position, not by name, which also pins the coin event to index 0 of Recent after a
    // run.
    const eng::AnalyticsEvent* coins = analytics->Recent(0);
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->kind, eng::AnalyticsKind::Resource);
    EXPECT_EQ(coins->flow, eng::ResourceFlow::Source);
    EXPECT_STREQ(coins->name, "Coin");
    EXPECT_DOUBLE_EQ(coins->value, 57);
    EXPECT_STREQ(coins->itemType, "PickUp");
    EXPECT_STREQ(coins->itemId, "Coin001");
}

TEST_F(AnalyticsManagerTest, AMagnetizerPurchaseIsACoinSink) {
    manager->SetGDPRPermission(true);
    manager->LogMagnetizerPurchase();
    const eng::AnalyticsEvent* e = analytics->Recent(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, eng::AnalyticsKind::Resource);
    EXPECT_EQ(e->flow, eng::ResourceFlow::Sink);
    EXPECT_STREQ(e->name, "Coin");
    EXPECT_STREQ(e->itemType, "MagnetizerUpgrade");
    EXPECT_STREQ(e->itemId, "MagUp");
}

}  // namespace
