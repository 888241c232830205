#pragma once

namespace game {

// Switches the global time scale between running and stopped.
class TimeScaler {
public:
    static constexpr float initTimeScale = 1.0f;
    static constexpr float minTimeScale = 0.0f;

    // Stops a running game, restarts a stopped or slowed one. Always true.
    static bool ToggleTimeScale();
    static void SetTimeScale(float newTime);
    // The engine time scale read by the last toggle.
    static float CurrTimeScale() { return currTimeScale; }

private:
    static inline float currTimeScale = 1.0f;
};

}  // namespace game
