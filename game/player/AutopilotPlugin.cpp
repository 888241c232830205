/*
 * Builds the plugin whose autoplay hook attaches the autopilot and reports whether that succeeded.
 */
#include "game/player/AutopilotPlugin.h"

#include "game/player/Autopilot.h"

namespace game {

GamePlugin AutopilotPlugin() {
    GamePlugin p{"autopilot"};
    p.autoplay = [](GameContext& run) { return Autopilot::Attach(run.scene) != nullptr; };
    return p;
}

}  // namespace game
