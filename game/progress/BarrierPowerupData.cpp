/*
 * Copies the barrier's price, level, unlock flag and duration between this asset and the save
 * record. Without a record the copies do nothing and the fields keep their values.
 */
#include "game/progress/BarrierPowerupData.h"

#include "engine/data/Reflect.h"
#include "game/progress/SaveData.h"

namespace game {

void BarrierPowerupData::InitializeItemData() {
    SaveData* save = SaveRecord();
    if (!save) return;
    SetUpgradeCost(save->BarrierCost);
    SetUpgradeLevel(save->BarrierLevel);
    Unlocked = save->UnlockedBarrier;
}

void BarrierPowerupData::UpdatePowerupStats() {
    if (SaveData* save = SaveRecord()) barrierDuration = save->BarrierTime;
}

void BarrierPowerupData::LoadItemData() {
    InitializeItemData();
    UpdatePowerupStats();
}

// Load before saving: this writes the duration held here, so an asset still at its default would
// put 10 over the stored one.
void BarrierPowerupData::SaveItemData() {
    SaveData* save = SaveRecord();
    if (!save) return;
    save->BarrierCost = UpgradeCost();
    save->BarrierLevel = UpgradeLevel();
    save->BarrierTime = barrierDuration;
    save->UnlockedBarrier = Unlocked;
}

// Changes the asset alone; SaveItemData carries it to the record.
void BarrierPowerupData::UpgradePowerupStats() {
    barrierDuration += BaseDurationIncrease;
}

ENG_REFLECT {
    eng::Reflect<BarrierPowerupData, PowerupData>("BarrierPowerupData")
        .Field("BaseDurationIncrease", &BarrierPowerupData::BaseDurationIncrease,
               eng::NumberRange::Duration());
}

}  // namespace game
