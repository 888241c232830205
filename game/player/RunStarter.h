#pragma once
#include "engine/core/Component.h"
#include "engine/core/Response.h"

namespace game {

class EventManager;

// Starts a run without the title screen. Until a run starts the game waits on the title: at its first
// frame the starter invokes `OnTitle`, where the scene stands the character still. A tap (a new touch),
// a click, Space or Return then raises "StartClickEvent" once; with an automatic start the first frame
// does. After a death the same inputs restart: "RestartClickEvent", then, once the character is back at
// its start, "StartClickEvent" again.
class RunStarter : public eng::Component {
public:
    static inline bool autoStart = false;

    // Configured.
    EventManager* GameEventManager = nullptr;
    float restartDelay = 1.5f;       // seconds after the death before a press restarts
    float startAfterRestart = 0.5f;  // seconds from the restart to the new start
    eng::Response OnTitle;           // the waiting title, once at the first frame
    bool titleStarts = false;        // a title screen starts the first run; presses here only restart

    void Update() override;
    // Bound to the run's start and end events, so a start from elsewhere is not repeated.
    void MarkRunning() { running = true; }
    void MarkStopped() {
        running = false;
        dead = false;  // a quit run is over: the next start is a first start, not a restart
    }
    // Bound to "DeathEvent": the run is over and may be restarted.
    void MarkDead();
    // Bound to "RestartClickEvent": a restart raised elsewhere (a screen's button) starts the new run as a
    // press would have.
    void RestartedElsewhere();
    bool isRunning() const { return running; }
    bool isDead() const { return dead; }
    // True while a press would start or restart a run.
    bool WaitsForPress() const;

    // A tap, a click, Space or Return in this frame.
    static bool StartPressed();

private:
    void Raise(const char* eventName);

    bool running = false;
    bool firstFrameDone = false;
    bool dead = false;
    double deadSince = 0;
    double startAt = -1;  // game time of the start that follows a restart; < 0: none pending
};

}  // namespace game
