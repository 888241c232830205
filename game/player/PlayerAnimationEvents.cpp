/*
 * Turns a PlayFootStep call, reachable by name through reflection, into a footstep event on the
 * event manager.
 */
#include "game/player/PlayerAnimationEvents.h"

#include "engine/data/Reflect.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"

namespace game {

void PlayerAnimationEvents::PlayFootStep() {
    // Without a manager the step passes silently.
    if (GameEventManager) GameEventManager->RaiseGameEvent(EventConstants::FOOTSTEP_EVENT_NAME);
}

ENG_REFLECT {
    eng::Reflect<PlayerAnimationEvents>("PlayerAnimationEvents")
        .Field("GameEventManager", &PlayerAnimationEvents::GameEventManager)
        .Op("PlayFootStep", &PlayerAnimationEvents::PlayFootStep);
}

}  // namespace game
