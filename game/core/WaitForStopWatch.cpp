#include "game/core/WaitForStopWatch.h"

#include "engine/core/Time.h"

namespace game {

bool WaitForStopWatch::KeepWaiting() {
    // Game time: a stopped clock (time scale 0) does not count down.
    if (!isPaused) elapsed += static_cast<double>(eng::Time::deltaTime());
    const bool running = !eng::Time::Reached(elapsed, static_cast<double>(time));
    if (!running) elapsed = 0;  // re-arm for the next wait
    return running;
}

float WaitForStopWatch::TimeRemaining() const {
    const double left = static_cast<double>(time) - elapsed;
    return left > 0 ? static_cast<float>(left) : 0.0f;
}

}  // namespace game
