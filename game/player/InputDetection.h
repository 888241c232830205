#pragma once
#include <cstdint>

#include "engine/data/FieldCodec.h"

namespace game {

// What the player asks for this frame: left half of the screen boosts up, right half pushes down.
enum class InputDetection : int32_t { left = 0, right = 1, none = 2 };
ENG_ENUM(InputDetection, {"left", 0}, {"right", 1}, {"none", 2})

}  // namespace game
