// --autostart: the run starter raises "StartClickEvent" at its first frame. (With --autoplay the
// autopilot taps to start and to restart, as a player would.)
#include "app/AppHooks.h"
#include "engine/core/Scene.h"
#include "game/player/RunStarter.h"

namespace game {

RUNNER_APP_PLUGIN(runStarter) {
    app::AppPlugin p{"runStarter"};
    // Each program run starts on the title unless it asks otherwise.
    p.sceneLoaded = [](app::RunContext&) { RunStarter::autoStart = false; };
    p.autostart = [](app::RunContext& run) {
        RunStarter::autoStart = true;
        return run.scene.FindObjectOfType<RunStarter>() != nullptr;
    };
    return p;
}

}  // namespace game
