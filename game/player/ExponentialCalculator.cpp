#include "game/player/ExponentialCalculator.h"

#include <cmath>

namespace game {

float ExponentialCalculator::ExponetialForce() const {
    // A zero divider would hand an infinite force to the physics engine.
    if (exponetialDivider == 0.0f) return 0.0f;
    float v = std::pow(a * b, x) / exponetialDivider;
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace game
