#pragma once
#include "game/install/GamePlugin.h"

namespace game {

// The worlds' part: the check that every world's set fits the scene's layer objects, the developer's
// start in a later world, and the current world in the summary.
GamePlugin WorldsPlugin();

}  // namespace game
