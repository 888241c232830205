#pragma once
#include "game/boss/BossProjectile.h"

namespace game {

// A thrown fire ball: kills an unprotected character, and spends itself on the barrier without
// breaking it.
class BossFireBall : public BossProjectile {
public:
    void OnTriggerEnter2D(const eng::Contact2D& contact) override;
};

}  // namespace game
