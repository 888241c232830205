/*
 * A powerup with its own spawn condition and reward.
 */
#pragma once
#include "game/course/Powerup.h"

namespace game {

class BarrierPickup : public Powerup {
public:
    bool CanSpawn() override;
    void Reward() override;
};

}  // namespace game
