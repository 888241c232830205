/*
 * Registers AnimatorController with reflection, its state machine as the one field.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/data/Reflect.h"

namespace eng {

ENG_REFLECT {
    Reflect<AnimatorController>("AnimatorController").Field("machine", &AnimatorController::machine);
}

}  // namespace eng
