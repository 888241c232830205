#pragma once
#include "game/course/ObstacleFormat.h"

namespace game {

// A group of course pieces placed while a boss is present; its own area does nothing.
class BossFormat : public ObstacleFormat {};

}  // namespace game
