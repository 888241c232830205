#pragma once
#include "game/install/GamePlugin.h"

namespace game {

// Analytics' part: where events go (settings.json, overridden by the program's environment), the consent
// question's answer for this session, and what was recorded in the summary.
GamePlugin AnalyticsPlugin();

}  // namespace game
