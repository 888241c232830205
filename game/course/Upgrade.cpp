/*
 * A collectible whose reward writes a log line and changes nothing else; its registered effect is
 * empty.
 */
#include "game/course/Upgrade.h"

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"

namespace game {

void Upgrade::Reward() {
    eng::Log::Info("Execute reward system.");
}

ENG_REFLECT {
    eng::Reflect<Upgrade, Collectible>("Upgrade").Op("UpGradeEffect", &Upgrade::UpGradeEffect);
}

}  // namespace game
