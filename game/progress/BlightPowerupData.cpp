/*
 * Registers the blight delay as a configurable field, limited to the range for durations.
 */
#include "game/progress/BlightPowerupData.h"

#include "engine/data/Reflect.h"

namespace game {

ENG_REFLECT {
    eng::Reflect<BlightPowerupData, PowerupData>("BlightPowerupData")
        .Field("blightDuration", &BlightPowerupData::blightDuration, eng::NumberRange::Duration());
}

}  // namespace game
