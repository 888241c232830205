/*
 * Decides when a run begins and raises the start and restart events. Update invokes the title
 * once, then serves a pending timed start before it looks at presses. The running and dead flags
 * and the pending time startAt decide together whether a press counts, and handlers bound to the
 * run's events change the same fields from outside.
 */
#include "game/player/RunStarter.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"

namespace game {

bool RunStarter::StartPressed() {
    using eng::Input;
    if (Input::GetKeyDown(eng::Key::Space) || Input::GetKeyDown(eng::Key::Return)) return true;
    // Covers buttons 0 to 2; a touch counts in the frame it begins, so a finger held down does not
    // start a run.
    for (int button = 0; button < 3; ++button)
        if (Input::GetMouseButtonDown(button)) return true;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == eng::TouchPhase::Began) return true;
    return false;
}

void RunStarter::Raise(const char* eventName) {
    if (!GameEventManager) {
        eng::Log::Error("ERROR: RunStarter has no GameEventManager.");
        return;
    }
    GameEventManager->RaiseGameEvent(eventName);
}

void RunStarter::MarkDead() {
    dead = true;
    deadSince = eng::Time::time();
}

void RunStarter::RestartedElsewhere() {
    // Our own restart raises the event this is bound to, so the pending time must survive that
    // call unchanged.
    if (startAt >= 0) return;  // our own restart, already timed
    dead = false;
    running = false;
    startAt = eng::Time::time() + startAfterRestart;
}

bool RunStarter::WaitsForPress() const {
    if (startAt >= 0) return false;
    // With a death at 10.0 and a delay of 1.5, presses count from 11.5 on, so a tap meant for the
    // lost run does not restart at once.
    if (dead) return eng::Time::Reached(eng::Time::time(), deadSince + restartDelay);
    return !running;
}

void RunStarter::Update() {
    if (!firstFrameDone) {
        firstFrameDone = true;
        if (!running) OnTitle.Invoke();
        if (autoStart && !running) {
            running = true;
            Raise(EventConstants::START_CLICK_EVENT_NAME);
            return;
        }
    }
    const double now = eng::Time::time();
    if (startAt >= 0) {
        if (!eng::Time::Reached(now, startAt)) return;
        // Cleared first, or the next frame would find the time reached and start again.
        startAt = -1;
        running = true;
        Raise(EventConstants::START_CLICK_EVENT_NAME);
        return;
    }
    if (!WaitsForPress() || (titleStarts && !dead) || !StartPressed()) return;
    if (dead) {
        dead = false;
        running = false;
        // Set before the event goes out: RestartedElsewhere then sees a pending start and leaves
        // it alone. A press at 12.0 with a wait of 0.5 starts the run at 12.5.
        startAt = now + startAfterRestart;
        Raise(EventConstants::RESTART_CLICK_EVENT_NAME);
        return;
    }
    running = true;
    Raise(EventConstants::START_CLICK_EVENT_NAME);
}

ENG_REFLECT {
    eng::Reflect<RunStarter>("RunStarter")
        .Field("GameEventManager", &RunStarter::GameEventManager)
        .Field("restartDelay", &RunStarter::restartDelay, eng::NumberRange::Duration())
        .Field("startAfterRestart", &RunStarter::startAfterRestart, eng::NumberRange::Duration())
        .Field("OnTitle", &RunStarter::OnTitle)
        .Field("titleStarts", &RunStarter::titleStarts)
        .Op("MarkRunning", &RunStarter::MarkRunning)
        .Op("MarkStopped", &RunStarter::MarkStopped)
        .Op("MarkDead", &RunStarter::MarkDead)
        .Op("RestartedElsewhere", &RunStarter::RestartedElsewhere);
}

}  // namespace game
