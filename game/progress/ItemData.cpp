/*
 * Holds what shop items share: the level limit, safe conversion of prices to integers and access
 * to the save record. Both float conversions round first and then go through ClampToInt.
 */
#include "game/progress/ItemData.h"

#include <cmath>
#include <limits>

#include "engine/data/Reflect.h"
#include "engine/render/Sprite.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/SaveDataManager.h"

namespace game {

namespace {

// Converting a float that does not fit the integer is undefined behaviour, so NaN and both ends
// are settled before the cast.
int32_t ClampToInt(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is exact in float; anything at or above it does not fit.
    if (value >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

// Until this runs the limit is 0, and a fresh item at level 0 would count as fully upgraded.
void ItemData::OnEnable() {
    SetMaxUpgradeLevel(maxUpgradeLevel);
}

// Drops the fraction: 12.9 becomes 12 and -12.9 becomes -12.
void ItemData::SetUpgradeCost(float cost) {
    upgradeCost = ClampToInt(std::trunc(cost));
}

// Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int32_t ItemData::RoundToInt(float value) {
    return ClampToInt(std::nearbyint(value));
}

// Callers must test for null before touching the record.
SaveData* ItemData::SaveRecord() const {
    return saveDataManager ? &saveDataManager->Current() : nullptr;
}

ENG_REFLECT {
    eng::Reflect<ItemData>("ItemData")
        .Field("pStats", &ItemData::pStats)
        .Field("itemSprite", &ItemData::itemSprite)
        .Field("Name", &ItemData::Name)
        .Field("Description", &ItemData::Description)
        .Field("Unlocked", &ItemData::Unlocked)
        .Field("isEquippable", &ItemData::isEquippable)
        .Field("IsEquipped", &ItemData::IsEquipped)
        .Op("InitializeItemData", &ItemData::InitializeItemData)
        .Op("UpdateItemData", &ItemData::UpdateItemData)
        .Op("SaveItemData", &ItemData::SaveItemData)
        .Op("LoadItemData", &ItemData::LoadItemData)
        .Op("PurchaseBehavior", &ItemData::PurchaseBehavior)
        .Op("EquipBehavior", &ItemData::EquipBehavior)
        .Op("SetSaveManager", &ItemData::SetSaveManager)
        .Op("SetUpgradeLevel", &ItemData::SetUpgradeLevel)
        .Op("MaximizeUpgradeLevel", &ItemData::MaximizeUpgradeLevel)
        .Op("SetUpgradeCost", eng::Overload<int32_t>(&ItemData::SetUpgradeCost))
        .Op("SetMaxUpgradeLevel", &ItemData::SetMaxUpgradeLevel);
}

}  // namespace game
