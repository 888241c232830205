#pragma once
#include <cstdint>

namespace eng {

// The frame clock. The frame loop writes it; everyone reads it.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaxDeltaTime = 0.1f;

    static float time() { return s_.inFixed ? s_.fixedTime : s_.time; }  // game time, scaled
    static float deltaTime() { return s_.inFixed ? kFixedDeltaTime : s_.deltaTime; }
    static float unscaledTime() { return s_.unscaledTime; }  // real time since start
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float timeScale() { return s_.timeScale; }
    static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
    static int64_t frameCount() { return s_.frameCount; }

    // Frame loop only: advance by one frame of real time `realDelta` (clamped).
    static void BeginFrame(float realDelta);
    // Frame loop only: true when another fixed step is due; advances the fixed clock and enters it.
    static bool BeginFixedStep();
    static void EndFixedStep() { s_.inFixed = false; }
    static float fixedTime() { return s_.fixedTime; }
    // Tests and new runs: back to zero.
    static void Reset();

private:
    struct State {
        float time = 0, fixedTime = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        int64_t frameCount = 0;
        bool inFixed = false;
    };
    static State s_;
};

}  // namespace eng
