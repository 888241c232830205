// Autostart: the run starter raises "StartClickEvent" at its first frame. (With autoplay the autopilot
// taps to start and to restart, as a player would.)
#include "game/player/RunStarterPlugin.h"

#include "engine/core/Scene.h"
#include "game/player/RunStarter.h"

namespace game {

GamePlugin RunStarterPlugin() {
    GamePlugin p{"runStarter"};
    p.autostart = [](GameContext& run) {
        RunStarter::autoStart = true;
        return run.scene.FindObjectOfType<RunStarter>() != nullptr;
    };
    return p;
}

}  // namespace game
