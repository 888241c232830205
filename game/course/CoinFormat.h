#pragma once
#include "game/course/Collectible.h"

namespace game {

// A group of coins placed as one piece; only its coins react.
class CoinFormat : public Collectible {
public:
    void OnTriggerEnter2D(const eng::Contact2D&) override {}
    void Reward() override {}
};

}  // namespace game
