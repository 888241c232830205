#pragma once
#include "game/course/Coin.h"

namespace game {

// A coin of the boss encounter: it charges the attack meter instead of the purse.
class BossCoin : public Coin {
public:
    void Reward() override;
};

}  // namespace game
