#pragma once
#include "game/install/GamePlugin.h"

namespace game {

// Progress's part: coins granted for testing.
GamePlugin ProgressPlugin();

}  // namespace game
