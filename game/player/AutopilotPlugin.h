#pragma once
#include "game/install/GamePlugin.h"

namespace game {

// Autoplay puts the autopilot on the character.
GamePlugin AutopilotPlugin();

}  // namespace game
