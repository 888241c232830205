#pragma once
#include "game/progress/PowerupData.h"

namespace game {

// The blight bomb: the delay before it kills. Keeps no state in the save record.
class BlightPowerupData : public PowerupData {
public:
    // Configured: seconds from pickup to death.
    int32_t blightDuration = 5;

    int32_t GetBlightDuration() const { return blightDuration; }

    void UpdatePowerupStats() override {}
};

}  // namespace game
