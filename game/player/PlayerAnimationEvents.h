#pragma once
#include "engine/core/Component.h"

namespace game {

class EventManager;

// Passes the footsteps of the run clip on as an event.
class PlayerAnimationEvents : public eng::Component {
public:
    EventManager* GameEventManager = nullptr;
    void PlayFootStep();
};

}  // namespace game
