#pragma once
#include "game/install/GamePlugin.h"

namespace game {

// The run statistics' part: the tween room they ask for once a scene exists, and the summary read from them.
GamePlugin RunStatsPlugin();

}  // namespace game
