/*
 * Checks a settings switch that displays and flips the player's consent through the analytics
 * manager. Each press must keep the stored answer, the mark and the running client in step, and a
 * switch with no manager must report an error and leave analytics stopped.
 */
#include <gtest/gtest.h>

#include "game/analytics/ConsentSwitch.h"
#include "tests/game/analytics/AnalyticsTestKit.h"

namespace {

struct ConsentSwitchTest : ::testing::Test, analyticskit::ManagerRig {};

// The settings' switch crosses out a no, and each press turns the answer over.
TEST_F(ConsentSwitchTest, ItShowsAndTurnsOverTheAnswer) {
    // Kept inactive until the manager and mark are set, because activation alone has to bring up
    // the mark.
    eng::GameObject* o = scene.CreateObject("Switch");
    o->SetActive(false);
    eng::GameObject* mark = scene.CreateObject("Mark", o);
    mark->SetActive(false);
    auto* toggle = o->AddComponent<game::ConsentSwitch>();
    toggle->analyticsManager = manager;
    toggle->mark = mark;
    o->SetActive(true);
    EXPECT_TRUE(mark->activeSelf()) << "no answer is no consent";

    toggle->Toggle();
    EXPECT_TRUE(manager->HasGDPRPermission());
    EXPECT_TRUE(manager->GetGDPRAsk());
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_TRUE(analytics->started());

    toggle->Toggle();
    EXPECT_FALSE(manager->HasGDPRPermission());
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_FALSE(analytics->started());
}

TEST_F(ConsentSwitchTest, WithoutItsManagerItSaysSoAndShowsNoConsent) {
    eng::GameObject* o = scene.CreateObject("Switch");
    eng::GameObject* mark = scene.CreateObject("Mark", o);
    mark->SetActive(false);
    auto* toggle = o->AddComponent<game::ConsentSwitch>();
    toggle->mark = mark;
    toggle->Refresh();
    EXPECT_TRUE(mark->activeSelf());
    // Cleared so that the count covers only the error from Toggle.
    log.Clear();
    toggle->Toggle();
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_FALSE(analytics->started());
}

}  // namespace
