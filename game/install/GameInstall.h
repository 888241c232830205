#pragma once
#include <vector>

#include "game/install/GamePlugin.h"
#include "game/install/GameSettings.h"

namespace game {

// Puts the game together for one session, before its scene loads: applies the settings that must hold
// while the scene is built (where the save lives, how runs start) and returns the game's plugins, in the
// order they answer the program.
std::vector<GamePlugin> Install(const GameSettings& settings);

}  // namespace game
