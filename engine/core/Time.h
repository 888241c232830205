#pragma once
#include <cstdint>

namespace eng {

// The frame clock. The frame loop writes it; everyone reads it.
//
// Points in time are doubles summed without drift, and fixed steps are counted, so a session of a day
// keeps the spacing of its first minute. Durations (a frame's delta, the step) stay floats.
class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // The step as the fixed clock counts it: exactly what the physics world advances by.
    static constexpr double kFixedStep = kFixedDeltaTime;
    static constexpr float kMaxDeltaTime = 0.1f;
    // A point in time counts as reached this close before it: a wait given in float seconds is off by its
    // last bit (millionths of a second for the waits a game uses), far less than any frame.
    static constexpr double kReachedTolerance = 1e-5;
    static bool Reached(double now, double due) { return now >= due - kReachedTolerance; }

    static double time() { return s_.inFixed ? fixedTime() : s_.time.value; }  // game time, scaled
    static float deltaTime() { return s_.inFixed ? kFixedDeltaTime : s_.deltaTime; }
    static double unscaledTime() { return s_.unscaledTime.value; }  // real time since start
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float timeScale() { return s_.timeScale; }
    static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
    static int64_t frameCount() { return s_.frameCount; }
    static int64_t fixedStepCount() { return s_.fixedSteps; }

    // Frame loop only: advance by one frame of real time `realDelta` (clamped).
    static void BeginFrame(double realDelta);
    // Frame loop only: true when another fixed step is due; advances the fixed clock and enters it.
    static bool BeginFixedStep();
    static void EndFixedStep() { s_.inFixed = false; }
    static double fixedTime() { return static_cast<double>(s_.fixedSteps) * kFixedStep; }
    // Tests and new runs: back to zero.
    static void Reset();

private:
    // A running sum that carries its rounding error forward (Kahan), so many small deltas add up exactly.
    struct Sum {
        double value = 0, carry = 0;
        void Add(double x);
    };
    struct State {
        Sum time, unscaledTime;
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        int64_t frameCount = 0, fixedSteps = 0;
        bool inFixed = false;
    };
    static State s_;
};

}  // namespace eng
