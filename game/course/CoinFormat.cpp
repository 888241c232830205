/*
 * Registers CoinFormat with the reflection system, with Collectible as its base.
 */
#include "game/course/CoinFormat.h"

#include "engine/data/Reflect.h"

namespace game {

ENG_REFLECT {
    eng::Reflect<CoinFormat, Collectible>("CoinFormat");
}

}  // namespace game
