/*
 * Reads and sets the engine's global time scale, keeping the value found by the last toggle.
 */
#include "game/core/TimeScaler.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

bool TimeScaler::ToggleTimeScale() {
    currTimeScale = eng::Time::timeScale();
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, currTimeScale);
    eng::Log::Info("CURR T : " + std::string(buf, r.ptr));
    // Scale 0 or 0.5 goes to 1, while 1 or 2 goes to 0.
    eng::Time::SetTimeScale(currTimeScale < initTimeScale ? initTimeScale : minTimeScale);
    return true;
}

void TimeScaler::SetTimeScale(float newTime) {
    eng::Time::SetTimeScale(newTime);
}

}  // namespace game
