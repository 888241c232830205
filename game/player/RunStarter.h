#pragma once
#include "engine/core/Component.h"

namespace game {

class EventManager;

// Starts a run without the title screen: raises "StartClickEvent" once on Space, Return or a new
// touch while no run is going, or on its first frame when the app asks for an automatic start.
// After a death the same press (or, for the autopilot's sessions, a short wait) restarts: it raises
// "RestartClickEvent" and, once the character is back at its start, "StartClickEvent" again.
class RunStarter : public eng::Component {
public:
    static inline bool autoStart = false;
    static inline bool autoRestart = false;

    // Configured.
    EventManager* GameEventManager = nullptr;
    float restartDelay = 1.5f;       // seconds after the death before a press (or the autopilot) restarts
    float startAfterRestart = 0.5f;  // seconds from the restart to the new start

    void Update() override;
    // Bound to the run's start and end events, so a start from elsewhere is not repeated.
    void MarkRunning() { running = true; }
    void MarkStopped() { running = false; }
    // Bound to "DeathEvent": the run is over and may be restarted.
    void MarkDead();
    bool isRunning() const { return running; }
    bool isDead() const { return dead; }

private:
    void Raise(const char* eventName);

    bool running = false;
    bool firstFrameDone = false;
    bool dead = false;
    float deadSince = 0;
    float startAt = -1;  // game time of the start that follows a restart; < 0: none pending
};

}  // namespace game
