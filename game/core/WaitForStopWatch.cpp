#include "game/core/WaitForStopWatch.h"

#include "engine/core/Time.h"

namespace game {

bool WaitForStopWatch::KeepWaiting() {
    // Game time: a stopped clock (time scale 0) does not count down.
    if (!isPaused) timeRemaining -= eng::Time::deltaTime();
    const bool running = timeRemaining > 0.0f;
    if (!running) timeRemaining = time;  // re-arm for the next wait
    return running;
}

}  // namespace game
