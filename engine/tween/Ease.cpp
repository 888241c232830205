/*
 * Turns linear progress into eased progress with one closed formula per easing. The input is
 * clamped first, and the formulas run from 0 at t = 0 to 1 at t = 1, up to rounding.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/core/Math.h"

namespace eng {

namespace {
constexpr float kBack = 1.70158f;  // the usual overshoot of the back easings (about 10%)
}

float EaseValue(Ease ease, float t) {
    t = math::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
        case Ease::Curve:
            return t;  // a curve without keys is evaluated by the tween itself
        case Ease::Default:
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        // At t = 0.5, u is -0.5 and the result about 1.09, past the target.
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InBack:
            return (kBack + 1) * t * t * t - kBack * t * t;
        // The clamp above keeps the argument of the root from going negative.
        case Ease::InCirc:
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutSine:
            return 0.5f * (1 - std::cos(math::kPi * t));
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InCubic:
            return t * t * t;
    }
    return t;
}

}  // namespace eng
