/*
 * Turns one shared uniform draw into a curve-shaped value, taking the draw even without a curve.
 */
#include "game/spawning/ProbabilityCurve.h"

#include "engine/core/Random.h"

namespace game {

float ProbabilityCurve::GenerateRandomVal(float maxVal) const {
    float u = eng::Random::Value();
    if (!probCurve) return 0.0f;
    return probCurve->Evaluate(u) * maxVal;
}

}  // namespace game
