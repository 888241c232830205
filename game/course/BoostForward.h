/*
 * A powerup that declares only its own reward.
 */
#pragma once
#include "game/course/Powerup.h"

namespace game {

class BoostForward : public Powerup {
public:
    void Reward() override;
};

}  // namespace game
