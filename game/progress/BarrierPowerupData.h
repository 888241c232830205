#pragma once
#include "game/progress/PowerupData.h"

namespace game {

// The protective barrier: how long it lasts.
class BarrierPowerupData : public PowerupData {
public:
    // Configured: what one upgrade adds.
    int32_t BaseDurationIncrease = 0;

    int32_t GetBarrierDuration() const { return barrierDuration; }

    void InitializeItemData() override;
    void SaveItemData() override;
    void LoadItemData() override;
    void UpdatePowerupStats() override;
    void UpgradePowerupStats() override;

private:
    int32_t barrierDuration = 10;  // seconds
};

}  // namespace game
