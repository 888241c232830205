/*
 * Rewards by raising the boost's collect event, without switching its object off here.
 */
#include "game/course/BoostForward.h"

#include "game/core/EventConstants.h"
#include "engine/data/Reflect.h"

namespace game {

void BoostForward::Reward() {
    Raise(EventConstants::BOOST_FORWARD_COLLECT_EVENT_NAME);
}

ENG_REFLECT {
    eng::Reflect<BoostForward, Powerup>("BoostForward");
}

}  // namespace game
