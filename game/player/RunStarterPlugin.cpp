// --autostart: the run starter raises "StartClickEvent" at its first frame.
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
    return p;
}

}  // namespace game
