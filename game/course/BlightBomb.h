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

    // While a blight counts down to its death: the seconds it was given and those left.
    bool IsCounting() const { return counting_; }
    float duration() const { return powerupTime; }
    float TimeLeft() const;

private:
    float powerupTime = 0;
    double endsAt_ = 0;  // game time
    bool counting_ = false;
};

}  // namespace game
