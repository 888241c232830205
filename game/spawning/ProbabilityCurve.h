#pragma once
#include <cstddef>

#include "engine/core/Curve.h"

namespace game {

// Shapes a uniform draw by a configured curve: common values are where the curve is flat.
class ProbabilityCurve {
public:
    ProbabilityCurve() = default;
    explicit ProbabilityCurve(const eng::Curve* curve) : probCurve(curve) {}
    // The curve at a uniform u in [0, 1] (shared random source), times maxVal; 0 without a curve.
    float GenerateRandomVal(float maxVal) const;

private:
    const eng::Curve* probCurve = nullptr;
};

}  // namespace game
