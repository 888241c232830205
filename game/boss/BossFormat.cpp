/*
 * Registers the format for reflection under ObstacleFormat, with no fields of its own.
 */
#include "game/boss/BossFormat.h"

#include "engine/data/Reflect.h"

namespace game {

ENG_REFLECT {
    eng::Reflect<BossFormat, ObstacleFormat>("BossFormat");
}

}  // namespace game
