#pragma once
#include "game/progress/ItemData.h"

namespace game {

// Base of the power-up items: a purchase raises the level and the price and improves the
// gameplay values one step.
class PowerupData : public ItemData {
public:
    // Refresh the gameplay values from the save record.
    virtual void UpdatePowerupStats() {}
    // Improve the gameplay values by one step.
    virtual void UpgradePowerupStats() {}

    void PurchaseBehavior() override;
    void OnEnable() override;

    // Each purchase raises the price by this factor (single precision, rounded to nearest).
    static constexpr float kPriceRise = 1.2f;
};

}  // namespace game
