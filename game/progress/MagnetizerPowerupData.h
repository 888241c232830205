#pragma once
#include "game/progress/PowerupData.h"

namespace game {

// The coin magnet: how long it lasts and how far it pulls.
class MagnetizerPowerupData : public PowerupData {
public:
    // Configured: what one upgrade adds.
    int32_t BaseDurationIncrease = 0;
    int32_t BaseRadiusIncrease = 0;

    int32_t GetMagnetizerDuration() const { return magnetizerDuration; }
    int32_t GetMagnetizerRadius() const { return magnetizerRadius; }

    void InitializeItemData() override;
    void SaveItemData() override;
    void LoadItemData() override;
    void UpdatePowerupStats() override;
    void UpgradePowerupStats() override;

private:
    int32_t magnetizerDuration = 0;  // seconds
    int32_t magnetizerRadius = 0;    // world units
};

}  // namespace game
