/*
 * Checks how shop items are priced, bought, equipped, loaded and saved. The fixture joins four
 * items to one PersistentStats, which holds the balance and the worn skin, and to a
 * SaveDataManager, whose record holds their stored state. A purchase takes coins from the stats,
 * changes the item and raises channels; listeners note the channel names in order in a shared
 * list. Item state moves between items and record through LoadItemStats and SaveItemStats.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/progress/BarrierPowerupData.h"
#include "game/progress/BlightPowerupData.h"
#include "game/progress/MagnetizerPowerupData.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/SaveDataManager.h"
#include "game/progress/SkinData.h"
#include "tests/support/ScratchDir.h"

using namespace game;

namespace {

struct ItemTest : ::testing::Test {
    testsupport::ScratchDir dir;
    eng::Scene scene;
    EventManager events;
    std::vector<std::unique_ptr<GameEvent>> channels;
    std::vector<std::string> raised;
    PersistentStats stats;
    SaveDataManager* manager = nullptr;
    MagnetizerPowerupData magnetizer;
    BarrierPowerupData barrier;
    BlightPowerupData blight;
    SkinData zombie;

    void SetUp() override {
        SaveDataManager::SetDirectory(dir.path());
        for (const char* name :
             {EventConstants::COIN_UPDATE_EVENT, EventConstants::ITEM_PURCHASED_EVENT_NAME,
              EventConstants::POWERUP_PURCHASED_EVENT_NAME, EventConstants::SKIN_CHANGED_EVENT_NAME}) {
            auto channel = std::make_unique<GameEvent>();
            channel->SetName(name);
            auto* listener = scene.CreateObject(name)->AddComponent<GameEventListener>();
            listener->Response.Add([this, name] { raised.push_back(name); });
            // The listener is registered by hand because its Event field is not set in this
            // fixture.
            channel->RegisterListener(listener);
            events.gameEvents.push_back(channel.get());
            channels.push_back(std::move(channel));
        }
        // The map is filled once the list of channels is complete, so that all four can be found
        // by name.
        events.PopulateGameEventMap();
        stats.eventManager = &events;

        magnetizer.BaseDurationIncrease = 2;
        magnetizer.BaseRadiusIncrease = 1;
        barrier.BaseDurationIncrease = 3;
        blight.blightDuration = 7;
        zombie.CurrentSkin = SkinType::Zombie;
        manager = scene.CreateObject("Save")->AddComponent<SaveDataManager>();
        manager->persistentStats = &stats;
        manager->itemData = {&magnetizer, &barrier, &blight, &zombie};
        // Each item gets its stats before its enable hook and before the load, since loading a
        // worn skin also writes to the stats.
        for (ItemData* item : manager->itemData) {
            item->pStats = &stats;
            item->OnEnable();
        }
        // Brings in the fresh record, from which the starting prices and the base values 5 and 2
        // of the magnetizer come. The increases set above are not added here.
        manager->LoadItemStats();
    }
    // The directory is set through a static call and would otherwise still point at this test's
    // scratch folder in later tests.
    void TearDown() override { SaveDataManager::SetDirectory(""); }
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(ItemTest, PowerupPricesRiseTwentyPercentPerPurchaseUntilTheMaximum) {
    // Each price is the one before times 1.2, rounded to a whole number. For the magnetizer 432 *
    // 1.2 = 518.4 gives 518, and 518 * 1.2 = 621.6 gives 622. For the barrier 864 * 1.2 = 1036.8
    // gives 1037. The sixth entry is the price left standing after the fifth purchase.
    const std::pair<PowerupData*, std::vector<int>> cases[] = {
        {&magnetizer, {250, 300, 360, 432, 518, 622}},
        {&barrier, {500, 600, 720, 864, 1037, 1244}},
    };
    for (const auto& [item, prices] : cases) {
        SCOPED_TRACE(item->Name);
        // Refilled for each item, so the sums stay separate: five magnetizer levels cost 1860 and
        // leave 98140, five barrier levels cost 3721 and leave 96279.
        stats.SetCoins(100000);
        int spent = 0;
        for (int level = 0; level < 5; ++level) {
            EXPECT_EQ(item->UpgradeCost(), prices[level]);
            item->PurchaseBehavior();
            spent += prices[level];
            EXPECT_EQ(item->UpgradeLevel(), level + 1);
        }
        EXPECT_EQ(item->UpgradeCost(), prices[5]);  // stored, never charged
        EXPECT_TRUE(item->IsMaxUpgradeLevel());
        EXPECT_EQ(stats.GetTotalCoins(), 100000 - spent);

        raised.clear();
        item->PurchaseBehavior();  // at the maximum nothing happens, whatever the balance
        EXPECT_EQ(stats.GetTotalCoins(), 100000 - spent);
        EXPECT_EQ(item->UpgradeLevel(), 5);
        EXPECT_TRUE(raised.empty());
    }
}

TEST_F(ItemTest, FirstMagnetizerPurchaseUnlocksAndAppliesOneStep) {
    stats.SetCoins(250);
    magnetizer.PurchaseBehavior();
    EXPECT_EQ(stats.GetTotalCoins(), 0);  // a balance equal to the price is enough
    EXPECT_EQ(magnetizer.UpgradeLevel(), 1);
    EXPECT_EQ(magnetizer.UpgradeCost(), 300);
    EXPECT_TRUE(magnetizer.Unlocked);
    // The first term is the fresh record's value and the second is the increase set in SetUp, so
    // one purchase adds one step.
    EXPECT_EQ(magnetizer.GetMagnetizerDuration(), 5 + 2);
    EXPECT_EQ(magnetizer.GetMagnetizerRadius(), 2 + 1);
    EXPECT_TRUE(stats.UnlockedPowerups);
    // The order is part of the check: the coin update comes before the two purchase events.
    EXPECT_EQ(raised, (Events{"OnCoinUpdateEvent", "OnItemPurchased", "OnPowerupPurchased"}));

    raised.clear();
    // One coin short of the new price of 300. A refused purchase must leave balance and level
    // alone and raise nothing.
    stats.SetCoins(299);
    magnetizer.PurchaseBehavior();
    EXPECT_EQ(stats.GetTotalCoins(), 299);
    EXPECT_EQ(magnetizer.UpgradeLevel(), 1);
    EXPECT_TRUE(raised.empty());
}

TEST_F(ItemTest, ZombieSkinIsBoughtOnceWornAtOnceThenToggled) {
    stats.SetCoins(1000);
    zombie.PurchaseBehavior();
    EXPECT_EQ(stats.GetTotalCoins(), 0);
    // One purchase takes the skin from level 0 straight to its maximum, and the price stays at
    // 1000 instead of rising as for powerups.
    EXPECT_EQ(zombie.UpgradeLevel(), 5);
    EXPECT_EQ(zombie.UpgradeCost(), 1000);
    EXPECT_TRUE(zombie.Unlocked);
    EXPECT_TRUE(zombie.IsEquipped);
    EXPECT_EQ(stats.EquippedSkin, &zombie);
    EXPECT_EQ(raised, (Events{"OnCoinUpdateEvent", "OnSkinChanged", "OnItemPurchased"}));

    raised.clear();
    // Equipping a skin that is already worn takes it off, which also clears the pointer in the
    // stats.
    zombie.EquipBehavior();
    EXPECT_FALSE(zombie.IsEquipped);
    EXPECT_EQ(stats.EquippedSkin, nullptr);
    EXPECT_EQ(raised, Events{"OnSkinChanged"});

    raised.clear();
    eng::LogCapture log;
    // Far more than the price, so the refusal below cannot come from a lack of coins.
    stats.SetCoins(5000);
    zombie.PurchaseBehavior();  // already at its maximum
    EXPECT_TRUE(log.Has("No nothing...."));
    EXPECT_EQ(stats.GetTotalCoins(), 5000);
    EXPECT_TRUE(raised.empty());
}

// Neither skin has been bought here, so EquipBehavior is expected to work without looking at
// Unlocked. The stats point to one worn skin at a time, and a switch must also clear the flag of
// the skin it replaces.
TEST_F(ItemTest, WearingASkinTakesOffTheOneWornBefore) {
    SkinData other;
    other.pStats = &stats;
    zombie.EquipBehavior();
    other.EquipBehavior();
    EXPECT_EQ(stats.EquippedSkin, &other);
    EXPECT_FALSE(zombie.IsEquipped);
    zombie.EquipBehavior();
    EXPECT_EQ(stats.EquippedSkin, &zombie);
    EXPECT_FALSE(other.IsEquipped);
}

TEST_F(ItemTest, ItemsLoadFromAndSaveToTheRecord) {
    // A reference to the live record, not a copy: the values set here are what LoadItemStats
    // reads, and what SaveItemStats writes can be checked through it below.
    SaveData& save = manager->Current();
    save.MagnetizerRadius = 4;
    save.MagnetizerTime = 9;
    save.MagnetizerLevel = 2;
    save.MagnetizerCost = 360;
    save.UnlockedMagnetizer = true;
    save.BarrierTime = 16;
    save.BarrierLevel = 2;
    save.BarrierCost = 720;
    save.UnlockedBarrier = true;
    save.ZombieSkinLevel = 5;
    save.UnlockedZombieSkin = true;
    save.EquippedZombieSkin = true;
    // Set on the item rather than in the record, to show that loading leaves the blight's own flag
    // alone.
    blight.Unlocked = true;
    manager->LoadItemStats();

    // The record's values as they are: the configured increases come only with a purchase.
    EXPECT_EQ(magnetizer.GetMagnetizerRadius(), 4);
    EXPECT_EQ(magnetizer.GetMagnetizerDuration(), 9);
    EXPECT_EQ(magnetizer.UpgradeLevel(), 2);
    EXPECT_EQ(magnetizer.UpgradeCost(), 360);
    EXPECT_TRUE(magnetizer.Unlocked);
    EXPECT_EQ(barrier.GetBarrierDuration(), 16);
    EXPECT_EQ(barrier.UpgradeCost(), 720);
    EXPECT_EQ(blight.GetBlightDuration(), 7);  // the blight keeps no state in the record
    EXPECT_EQ(blight.UpgradeCost(), 0);
    EXPECT_TRUE(blight.Unlocked);
    EXPECT_TRUE(zombie.IsEquipped);
    EXPECT_EQ(stats.EquippedSkin, &zombie);  // worn again from the start

    // Enough for the barrier's loaded price of 720.
    stats.SetCoins(1000);
    barrier.PurchaseBehavior();
    zombie.EquipBehavior();
    manager->SaveItemStats();
    EXPECT_TRUE(manager->IsSavePending());
    // One purchase on top of the loaded values: level 2 + 1, price 720 * 1.2 = 864, time 16 + 3 =
    // 19.
    EXPECT_EQ(save.BarrierLevel, 3);
    EXPECT_EQ(save.BarrierCost, 864);
    EXPECT_EQ(save.BarrierTime, 19);
    // The skin was worn after loading, so the single EquipBehavior call above took it off.
    EXPECT_FALSE(save.EquippedZombieSkin);
    // Still the fresh record's 5, although the item's duration is 7: saving does not copy it over.
    EXPECT_EQ(save.BlightTime, 5);
    EXPECT_EQ(save.MagnetizerRadius, 4);
}

TEST_F(ItemTest, OnlyTheZombieSkinIsKeptInTheRecord) {
    SkinData plain;
    plain.CurrentSkin = SkinType::Default;
    plain.pStats = &stats;
    plain.OnEnable();
    plain.Unlocked = true;
    plain.IsEquipped = true;
    plain.SetSaveManager(manager);
    // Flags set by hand before the load must be reset by it, because the record has no entry for
    // this skin.
    plain.LoadItemData();
    EXPECT_FALSE(plain.Unlocked);
    EXPECT_FALSE(plain.IsEquipped);
    EXPECT_EQ(plain.UpgradeCost(), 0);
    EXPECT_EQ(plain.UpgradeLevel(), 0);

    // Gives the item state that differs from the record, so a save that wrote any of it would show
    // up in the comparison.
    plain.SetUpgradeLevel(5);
    plain.Unlocked = true;
    // A copy this time, since a reference would change along with the record and the comparison
    // could not fail.
    const SaveData before = manager->Current();
    plain.SaveItemData();
    EXPECT_EQ(manager->Current(), before);
}

TEST_F(ItemTest, EnableHookRefreshesOnlyOnceTheSaveManagerIsKnown) {
    MagnetizerPowerupData fresh;
    fresh.OnEnable();
    // The maximum level is set by the hook even without a manager; only the read from the record
    // is skipped.
    EXPECT_EQ(fresh.MaxUpgradeLevel(), 5);
    EXPECT_EQ(fresh.GetMagnetizerRadius(), 0);  // no manager yet: nothing read
    // Differs from the fresh value of 2, so a result of 6 can only have come from this record.
    manager->Current().MagnetizerRadius = 6;
    fresh.SetSaveManager(manager);
    fresh.OnEnable();
    EXPECT_EQ(fresh.GetMagnetizerRadius(), 6);
}

TEST(ItemData, CostConversions) {
    // The fraction is dropped, values beyond the 32-bit range stop at its limits, and NaN becomes
    // 0. A plain cast would be undefined for the last three.
    const std::pair<float, int32_t> toward_zero[] = {
        {3.9f, 3},
        {-3.9f, -3},
        {0.0f, 0},
        {1e20f, std::numeric_limits<int32_t>::max()},
        {-1e20f, std::numeric_limits<int32_t>::min()},
        {std::nanf(""), 0},
    };
    for (auto [in, out] : toward_zero) {
        ItemData item;
        item.SetUpgradeCost(in);
        EXPECT_EQ(item.UpgradeCost(), out) << in;
    }
    // 518.4 and 1036.8 are the products 432 * 1.2 and 864 * 1.2 from the price tables above.
    EXPECT_EQ(ItemData::RoundToInt(518.4f), 518);
    EXPECT_EQ(ItemData::RoundToInt(1036.8f), 1037);
    EXPECT_EQ(ItemData::RoundToInt(2.5f), 2);  // halves go to even
}
