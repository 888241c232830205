#include "engine/core/Time.h"

namespace eng {

Time::State Time::s_;

void Time::Sum::Add(double x) {
    const double y = x - carry;
    const double t = value + y;
    carry = (t - value) - y;
    value = t;
}

void Time::BeginFrame(double realDelta) {
    if (!(realDelta > 0)) realDelta = 0;
    if (realDelta > kMaxDeltaTime) realDelta = kMaxDeltaTime;
    const double scaled = realDelta * static_cast<double>(s_.timeScale);
    s_.unscaledDeltaTime = static_cast<float>(realDelta);
    s_.unscaledTime.Add(realDelta);
    s_.deltaTime = static_cast<float>(scaled);
    s_.time.Add(scaled);
    ++s_.frameCount;
}

bool Time::BeginFixedStep() {
    // A step that falls on a frame's end is due in that frame, whatever the last bit of the sum says.
    constexpr double kTolerance = 1e-9;
    const double next = static_cast<double>(s_.fixedSteps + 1) * kFixedStep;
    if (next > s_.time.value + kTolerance) return false;
    ++s_.fixedSteps;
    s_.inFixed = true;
    return true;
}

void Time::Reset() {
    s_ = State{};
}

}  // namespace eng
