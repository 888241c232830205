#pragma once
#include "engine/core/Math.h"
#include "game/course/Collectible.h"
#include "game/course/IDynamic.h"

namespace game {

class PowerupData;

// A pickup that starts a power-up. It may only be placed once its item has been bought.
class Powerup : public Collectible, public IDynamic {
public:
    // Configured.
    PowerupData* powerupData = nullptr;

    bool CanSpawn() override;
    void MoveHorizontally() override {}
    void MoveVertically() override {}
    void Awake() override;
    void OnEnable() override;

protected:
    Powerup() = default;
    bool Unlocked() const;
    eng::Vec3 startScale{1, 1, 1};
};

}  // namespace game
