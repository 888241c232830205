/*
 * Moves the magnet's price, level, unlock flag, duration and radius between this asset and the
 * save record. Loading is split in two: InitializeItemData fetches the shop state,
 * UpdatePowerupStats the strength, and LoadItemData does both.
 */
#include "game/progress/MagnetizerPowerupData.h"

#include "engine/data/Reflect.h"
#include "game/progress/SaveData.h"

namespace game {

void MagnetizerPowerupData::InitializeItemData() {
    SaveData* save = SaveRecord();
    if (!save) return;
    SetUpgradeCost(save->MagnetizerCost);
    SetUpgradeLevel(save->MagnetizerLevel);
    Unlocked = save->UnlockedMagnetizer;
}

// With no record the duration and radius stay as they are, which is 0 on a fresh asset.
void MagnetizerPowerupData::UpdatePowerupStats() {
    SaveData* save = SaveRecord();
    if (!save) return;
    magnetizerDuration = save->MagnetizerTime;
    magnetizerRadius = save->MagnetizerRadius;
}

void MagnetizerPowerupData::LoadItemData() {
    InitializeItemData();
    UpdatePowerupStats();
}

// Writes the strength too, so load first or a fresh asset's zeros replace the stored values.
void MagnetizerPowerupData::SaveItemData() {
    SaveData* save = SaveRecord();
    if (!save) return;
    save->MagnetizerCost = UpgradeCost();
    save->MagnetizerLevel = UpgradeLevel();
    save->MagnetizerRadius = magnetizerRadius;
    save->MagnetizerTime = magnetizerDuration;
    save->UnlockedMagnetizer = Unlocked;
}

// Adds fixed steps: a duration of 10 with an increase of 2 becomes 12, then 14.
void MagnetizerPowerupData::UpgradePowerupStats() {
    magnetizerDuration += BaseDurationIncrease;
    magnetizerRadius += BaseRadiusIncrease;
}

ENG_REFLECT {
    eng::Reflect<MagnetizerPowerupData, PowerupData>("MagnetizerPowerupData")
        .Field("BaseDurationIncrease", &MagnetizerPowerupData::BaseDurationIncrease,
               eng::NumberRange::Duration())
        .Field("BaseRadiusIncrease", &MagnetizerPowerupData::BaseRadiusIncrease,
               eng::NumberRange::NonNegative());
}

}  // namespace game
