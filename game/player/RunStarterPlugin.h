#pragma once
#include "game/install/GamePlugin.h"

namespace game {

// Autostart: the run starter raises "StartClickEvent" at its first frame.
GamePlugin RunStarterPlugin();

}  // namespace game
