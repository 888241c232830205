/*
 * A pickup that asks for the magnet power-up when touched.
 */
#pragma once
#include "game/course/Powerup.h"

namespace game {

class MagnetizerPickup : public Powerup {
public:
    void OnEnable() override;
    void Reward() override;
};

}  // namespace game
