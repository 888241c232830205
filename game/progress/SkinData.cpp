/*
 * Loads, saves, buys and wears a skin, working on the item's own fields, the save record and the
 * shared pStats. Only the Zombie skin has a place in the save; the other kind starts from zero at
 * each load and writes nothing back. Buying ends by wearing the skin, through the same toggle used
 * for a plain change of skin. IsEquipped and pStats->EquippedSkin describe the same fact from two
 * sides, so the methods that change one after loading also bring the other into line.
 */
#include "game/progress/SkinData.h"

#include <limits>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/SaveData.h"

namespace game {

namespace {

// A missing event manager costs only the event and an error line; the state changed before the
// call stays changed.
void Raise(const PersistentStats& stats, const char* event, const std::string& item) {
    if (stats.eventManager)
        stats.eventManager->RaiseGameEvent(event);
    else
        eng::Log::Error("ERROR: " + item + " : cannot raise " + event + ": pStats has no eventManager");
}

}  // namespace

void SkinData::InitializeItemData() {
    if (CurrentSkin != SkinType::Zombie) {
        SetUpgradeCost(0);
        SetUpgradeLevel(0);
        IsEquipped = false;
        Unlocked = false;
        return;
    }
    // Without a save record the fields keep the values they already had, rather than being zeroed
    // as for the other skin.
    SaveData* save = SaveRecord();
    if (!save) return;
    SetUpgradeCost(save->ZombieSkinCost);
    SetUpgradeLevel(save->ZombieSkinLevel);
    IsEquipped = save->EquippedZombieSkin;
    Unlocked = save->UnlockedZombieSkin;
}

void SkinData::LoadItemData() {
    InitializeItemData();
    // A skin worn at the last save is worn again from the start, before the shop is opened.
    if (!pStats) return;
    // The slot is cleared only when it holds this skin, so loading an unworn skin after the worn
    // one does not wipe the worn one's entry.
    if (IsEquipped)
        pStats->EquippedSkin = this;
    else if (pStats->EquippedSkin == this)
        pStats->EquippedSkin = nullptr;
}

void SkinData::SaveItemData() {
    if (CurrentSkin != SkinType::Zombie) return;
    SaveData* save = SaveRecord();
    if (!save) return;
    save->ZombieSkinCost = UpgradeCost();
    save->ZombieSkinLevel = UpgradeLevel();
    save->UnlockedZombieSkin = Unlocked;
    save->EquippedZombieSkin = IsEquipped;
}

void SkinData::PurchaseBehavior() {
    eng::Log::InfoFormat("SKIN PURCHASE : %s costs %d", Name.c_str(), UpgradeCost());
    if (!pStats) {
        eng::Log::Error("ERROR: " + name() + " : PurchaseBehavior: pStats is not set");
        return;
    }
    const int32_t cost = UpgradeCost();
    // Having exactly the price is enough: with a cost of 500, 500 coins pass and 499 do not. A
    // skin already at its top level stops here, so it is not paid for twice.
    if (IsMaxUpgradeLevel() || pStats->GetTotalCoins() < cost) {
        eng::Log::Info("No nothing....");
        return;
    }
    eng::Log::InfoFormat("SKIN PURCHASE : buying %s", Name.c_str());
    // UpdateCoins takes a signed change, so a cost of 500 is passed as -500. The lowest int32 has
    // no positive counterpart and negating it would overflow, so the highest int32 stands in for
    // it.
    pStats->UpdateCoins(cost == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                                    : -cost);
    MaximizeUpgradeLevel();
    Unlocked = true;
    // Wearing comes before the purchase event, so listeners get the skin change first and then the
    // purchase, with the skin's state already settled.
    EquipBehavior();
    Raise(*pStats, EventConstants::ITEM_PURCHASED_EVENT_NAME, name());
}

void SkinData::EquipBehavior() {
    if (!pStats) {
        eng::Log::Error("ERROR: " + name() + " : EquipBehavior: pStats is not set");
        return;
    }
    // Works as a toggle: a worn skin comes off and leaves the slot empty, an unworn one takes the
    // slot. The event is raised in both cases.
    if (IsEquipped) {
        IsEquipped = false;
        if (pStats->EquippedSkin == this) pStats->EquippedSkin = nullptr;
    } else {
        // One skin at a time: the one it replaces is no longer worn.
        if (pStats->EquippedSkin && pStats->EquippedSkin != this) pStats->EquippedSkin->IsEquipped = false;
        IsEquipped = true;
        pStats->EquippedSkin = this;
    }
    Raise(*pStats, EventConstants::SKIN_CHANGED_EVENT_NAME, name());
}

ENG_REFLECT {
    eng::Reflect<SkinData, ItemData>("SkinData")
        .Field("CurrentAnimator", &SkinData::CurrentAnimator)
        .Field("FireParticleColors", &SkinData::FireParticleColors)
        .Field("CurrentSkin", &SkinData::CurrentSkin);
}

}  // namespace game
