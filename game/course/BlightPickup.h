/*
 * A powerup whose spawn check passes unconditionally, even while invincible.
 */
#pragma once
#include "game/course/Powerup.h"

namespace game {

class BlightPickup : public Powerup {
public:
    bool CanSpawn() override { return true; }
    void Reward() override;
};

}  // namespace game
