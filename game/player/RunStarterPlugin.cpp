// --autostart: the run starter raises "StartClickEvent" at its first frame; --autoplay also restarts
// after each death.
#include "app/AppHooks.h"
#include "engine/core/Scene.h"
#include "game/player/RunStarter.h"

namespace game {

RUNNER_APP_PLUGIN(runStarter) {
    app::AppPlugin p{"runStarter"};
    p.autostart = [](app::RunContext& run) {
        RunStarter::autoStart = true;
        return run.scene.FindObjectOfType<RunStarter>() != nullptr;
    };
    // --autoplay: the autopilot's session starts at once and goes on run after run. This hook does not
    // steer, so it does not answer for the autopilot itself.
    p.autoplay = [](app::RunContext&) {
        RunStarter::autoStart = true;
        RunStarter::autoRestart = true;
        return false;
    };
    return p;
}

}  // namespace game
