/*
 * Checks that the coin label writes the persistent coin balance into the text beside it, on
 * activation and on an explicit update, and that it logs one error when the text or the statistics
 * are absent.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/ui/Text.h"
#include "game/menus/CoinBalanceLabel.h"
#include "tests/game/screens/ScreenTestKit.h"

namespace {

struct CoinBalanceLabelTest : ::testing::Test, screenkit::ScreenRig {};

TEST_F(CoinBalanceLabelTest, ItShowsTheBalanceWhenShownAndWhenToldOfAChange) {
    persistent->UpdateCoins(120);
    eng::GameObject* o = Element("Balance", nullptr, false);
    auto* text = o->AddComponent<eng::Text>();
    auto* label = o->AddComponent<game::CoinBalanceLabel>();
    label->OverallStats = persistent;
    o->SetActive(true);
    EXPECT_EQ(text->text, "120");
    persistent->UpdateCoins(-20);
    label->UpdateCoinText();
    EXPECT_EQ(text->text, "100");
}

TEST_F(CoinBalanceLabelTest, WithoutItsTextOrStatisticsItSaysSo) {
    for (bool hasText : {false, true}) {
        eng::GameObject* o = Element("Balance", nullptr, false);
        if (hasText) o->AddComponent<eng::Text>();
        auto* label = o->AddComponent<game::CoinBalanceLabel>();
        // Exactly one of the two is absent in each pass: the text in the first, the statistics in
        // the second.
        if (!hasText) label->OverallStats = persistent;
        eng::LogCapture log;
        o->SetActive(true);
        EXPECT_EQ(log.ErrorCount(), 1) << "has text " << hasText;
    }
}

}  // namespace
