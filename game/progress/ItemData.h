#pragma once
#include <cstdint>
#include <string>

#include "engine/core/DataAsset.h"

namespace eng {
class Sprite;
}

namespace game {

class PersistentStats;
class SaveDataManager;
struct SaveData;

// A shop item: its upgrade level, price, unlock and wear state, and how it buys itself and copies
// its state to and from the save record. The base does nothing of its own.
class ItemData : public eng::DataAsset {
public:
    // Configured.
    PersistentStats* pStats = nullptr;  // balance, unlock flag, worn skin and the event manager
    eng::Sprite* itemSprite = nullptr;
    std::string Name = "Item";
    std::string Description = "Item description goes here.";
    bool Unlocked = false;  // stored with the asset
    bool isEquippable = false;
    bool IsEquipped = false;  // stored with the asset

    bool IsEquippable() const { return isEquippable; }

    int32_t UpgradeLevel() const { return upgradeLevel; }
    int32_t MaxUpgradeLevel() const { return maxUpgradeLevelValue; }
    int32_t UpgradeCost() const { return upgradeCost; }
    // Equality on purpose: a level past the maximum is not "at the maximum".
    bool IsMaxUpgradeLevel() const { return upgradeLevel == maxUpgradeLevelValue; }

    virtual void InitializeItemData() {}
    virtual void UpdateItemData() {}
    virtual void SaveItemData() {}
    virtual void LoadItemData() {}
    virtual void PurchaseBehavior() {}
    virtual void EquipBehavior() {}
    void OnEnable() override;

    void SetSaveManager(SaveDataManager* manager) { saveDataManager = manager; }
    SaveDataManager* GetSaveManager() const { return saveDataManager; }
    void SetUpgradeLevel(int32_t level) { upgradeLevel = level; }
    void MaximizeUpgradeLevel() { upgradeLevel = maxUpgradeLevel; }
    void SetUpgradeCost(int32_t cost) { upgradeCost = cost; }
    // Toward zero; out-of-range values stop at the integer limits, NaN gives 0.
    void SetUpgradeCost(float cost);
    void SetMaxUpgradeLevel(int32_t level) { maxUpgradeLevelValue = level; }

    // Rounded to the nearest integer (halves to even), within the integer limits.
    static int32_t RoundToInt(float value);

protected:
    // The save record, or null while the save manager has not reached this item yet.
    SaveData* SaveRecord() const;

    SaveDataManager* saveDataManager = nullptr;

private:
    static constexpr int32_t maxUpgradeLevel = 5;
    int32_t upgradeLevel = 0;
    int32_t maxUpgradeLevelValue = 0;
    int32_t upgradeCost = 0;
};

}  // namespace game
