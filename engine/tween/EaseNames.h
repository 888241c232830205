#pragma once
// The names of the easings in data, for components that configure an Ease field.
#include "engine/data/FieldCodec.h"
#include "engine/tween/TweenHandle.h"

namespace eng {

ENG_ENUM(Ease, {"Default", 0}, {"Linear", 1}, {"OutQuad", 2}, {"InQuad", 3}, {"InOutQuad", 4}, {"OutBack", 5},
         {"InBack", 6}, {"InCirc", 7}, {"OutCirc", 8}, {"InOutSine", 9}, {"OutCubic", 10}, {"InCubic", 11},
         {"Curve", 12})
ENG_ENUM(LoopType, {"Restart", 0}, {"Yoyo", 1})

}  // namespace eng
