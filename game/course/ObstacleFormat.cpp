/*
 * Registers ObstacleFormat with the reflection system, with Obstacle as its base.
 */
#include "game/course/ObstacleFormat.h"

#include "engine/data/Reflect.h"

namespace game {

ENG_REFLECT {
    eng::Reflect<ObstacleFormat, Obstacle>("ObstacleFormat");
}

}  // namespace game
