#pragma once
#include "game/install/GamePlugin.h"

namespace game {

// The shop's developer presses (--buy).
GamePlugin MenusPlugin();

}  // namespace game
