#pragma once

#include "engine/core/Component.h"

namespace game {

class GameStats;
class BlightPowerupData;

// A delayed death, started by the blight pickup.
class BlightBomb : public eng::Component {
public:
    // Configured.
    GameStats* gameStats = nullptr;
    BlightPowerupData* blightData = nullptr;

    void StartBlight();
    void KillPlayer();
    // Drops the deaths still pending, so a blight taken in one run cannot end the next.
    void CancelBlight();

private:
    float powerupTime = 0;
};

}  // namespace game
