#include "game/course/Powerup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/progress/PowerupData.h"

namespace game {

bool Powerup::Unlocked() const {
    if (!powerupData) {
        eng::Log::Error("ERROR: " + GetName() + " has no power-up data");
        return false;
    }
    return powerupData->Unlocked;
}

bool Powerup::CanSpawn() {
    return Unlocked();
}

void Powerup::Awake() {
    startScale = transform().localScale();
}

void Powerup::OnEnable() {
    CancelCollection();
    Poolable::OnEnable();
    // The collection shrinks the pickup to nothing; a reused copy must come back at its own size.
    transform().SetLocalScale(startScale);
}

ENG_REFLECT {
    eng::Reflect<Powerup, Collectible>("Powerup")
        .Field("powerupData", &Powerup::powerupData)
        .Op("MoveHorizontally", &Powerup::MoveHorizontally)
        .Op("MoveVertically", &Powerup::MoveVertically);
}

}  // namespace game
