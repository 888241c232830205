#include "game/player/RunStarter.h"

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "engine/input/Input.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"

namespace game {

namespace {
bool StartPressed() {
    using eng::Input;
    if (Input::GetKeyDown(eng::Key::Space) || Input::GetKeyDown(eng::Key::Return)) return true;
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).phase == eng::TouchPhase::Began) return true;
    return false;
}
}  // namespace

void RunStarter::Update() {
    bool first = !firstFrameDone;
    firstFrameDone = true;
    if (running) return;
    if (!(first && autoStart) && !StartPressed()) return;
    running = true;
    if (!GameEventManager) {
        eng::Log::Error("ERROR: RunStarter has no GameEventManager.");
        return;
    }
    GameEventManager->RaiseGameEvent(EventConstants::START_CLICK_EVENT_NAME);
}

ENG_REFLECT {
    eng::Reflect<RunStarter>("RunStarter")
        .Field("GameEventManager", &RunStarter::GameEventManager)
        .Op("MarkRunning", &RunStarter::MarkRunning)
        .Op("MarkStopped", &RunStarter::MarkStopped);
}

}  // namespace game
