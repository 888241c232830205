#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Response.h"

namespace game {

class GameEvent;

// Runs its configured response when any of its channels is raised; registered only while enabled.
class GameEventListener : public eng::Component {
public:
    GameEvent* Event = nullptr;      // The event you are listening for.
    eng::Response Response;          // The response fired when the event is triggered
    std::vector<GameEvent*> events;  // further channels answered with the same response
    int caller = -1;                 // layer last recorded for this listener

    void OnEnable() override;
    void OnDisable() override;

    void OnEventRaised();
    void SetCaller(int newCaller) { caller = newCaller; }
};

}  // namespace game
