#pragma once
#include "engine/core/Component.h"

namespace game {

class EventManager;

// Starts a run without the title screen: raises "StartClickEvent" once on Space, Return or a new
// touch while no run is going, or on its first frame when the app asks for an automatic start.
class RunStarter : public eng::Component {
public:
    static inline bool autoStart = false;

    EventManager* GameEventManager = nullptr;

    void Update() override;
    // Bound to the run's start and end events, so a start from elsewhere is not repeated.
    void MarkRunning() { running = true; }
    void MarkStopped() { running = false; }
    bool isRunning() const { return running; }

private:
    bool running = false;
    bool firstFrameDone = false;
};

}  // namespace game
