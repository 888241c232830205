#include "engine/core/Time.h"

namespace eng {

Time::State Time::s_;

void Time::BeginFrame(float realDelta) {
    if (realDelta < 0) realDelta = 0;
    if (realDelta > kMaxDeltaTime) realDelta = kMaxDeltaTime;
    s_.unscaledDeltaTime = realDelta;
    s_.unscaledTime += realDelta;
    s_.deltaTime = realDelta * s_.timeScale;
    s_.time += s_.deltaTime;
    ++s_.frameCount;
}

bool Time::BeginFixedStep() {
    // A small tolerance keeps float drift from skipping a step at 50 steps per game second.
    if (s_.fixedTime + kFixedDeltaTime > s_.time + 1e-5f) return false;
    s_.fixedTime += kFixedDeltaTime;
    s_.inFixed = true;
    return true;
}

void Time::Reset() {
    s_ = State{};
}

}  // namespace eng
