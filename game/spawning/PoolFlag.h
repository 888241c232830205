#pragma once
#include <cstdint>

#include "engine/data/FieldCodec.h"

namespace game {

// The pool kinds. There is no kind 0: a draw from an empty kind selector yields 0, which names no pool.
enum class PoolFlag : int32_t {
    OBSTACLE = 1,
    COLLECTIBLE = 2,
    PROJECTILE = 3,
    POWERUP = 4,
    BOSSFORMAT = 5,
    BOSSREWARD = 6,
    BOSSPROJECTILE = 7,
};
ENG_ENUM(PoolFlag, {"OBSTACLE", 1}, {"COLLECTIBLE", 2}, {"PROJECTILE", 3}, {"POWERUP", 4}, {"BOSSFORMAT", 5},
         {"BOSSREWARD", 6}, {"BOSSPROJECTILE", 7})

// The enumerator's name, or null for a value that names no kind.
inline const char* PoolFlagName(PoolFlag flag) {
    for (const auto& e : EnumEntries(static_cast<PoolFlag*>(nullptr)))
        if (e.value == static_cast<int>(flag)) return e.name;
    return nullptr;
}

}  // namespace game
