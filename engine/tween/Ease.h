#pragma once

namespace eng {

enum class Ease {
    Default = 0,
    Linear,
    OutQuad,
    InQuad,
    InOutQuad,
    OutBack,
    InBack,
    InCirc,
    OutCirc,
    InOutSine,
    OutCubic,
    InCubic,
    Curve
};

// The eased progress for a progress t in [0, 1] (clamped).
float EaseValue(Ease ease, float t);

}  // namespace eng
