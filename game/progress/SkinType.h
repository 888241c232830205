/*
 * Gives the skin kinds fixed numbers and pairs the same numbers with text names.
 */
#pragma once
#include "engine/data/FieldCodec.h"

namespace game {

enum class SkinType { Zombie = 1, Default = 2 };
ENG_ENUM(SkinType, {"Zombie", 1}, {"Default", 2})

}  // namespace game
