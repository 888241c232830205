/*
 * Registers the component by name, with no fields or operations.
 */
#include "game/scenery/CameraMove.h"

#include "engine/data/Reflect.h"

namespace game {

ENG_REFLECT {
    eng::Reflect<CameraMove>("CameraMove");
}

}  // namespace game
