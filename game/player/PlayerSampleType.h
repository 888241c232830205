#pragma once
#include <cstdint>

#include "engine/data/FieldCodec.h"

namespace game {

// Which character sound the audio component plays next.
enum class PlayerSampleType : int32_t { MoveUp = 0, MoveDown = 1, Death = 2, MoveNone = 3, Attack = 4 };
ENG_ENUM(PlayerSampleType, {"MoveUp", 0}, {"MoveDown", 1}, {"Death", 2}, {"MoveNone", 3}, {"Attack", 4})

}  // namespace game
