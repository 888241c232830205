/*
 * Puts process-wide state into a fixed start on construction and again on destruction, then hands
 * back the generator state and screen size saved by the initialisers.
 */
#include "tests/support/GameGlobals.h"

#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/player/RunStarter.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenery/CameraHelper.h"

namespace testsupport {

GameGlobals::GameGlobals(uint32_t seed)
    : savedRandom_(eng::Random::Shared()),
      savedWidth_(eng::Screen::width()),
      savedHeight_(eng::Screen::height()) {
    Reset();
    eng::Random::Seed(seed);
}

GameGlobals::~GameGlobals() {
    // Reset has to come before the restores: it sets the screen to 1920 by 1080 and would
    // overwrite the saved size.
    Reset();
    eng::Random::Shared() = savedRandom_;
    eng::Screen::SetSize(savedWidth_, savedHeight_);
}

void GameGlobals::Reset() {
    eng::Time::Reset();
    eng::Input::Reset();
    eng::Screen::SetSize(1920, 1080);
    game::CameraHelper::ClearCache();
    game::RunStarter::autoStart = false;
    game::SaveDataManager::SetDirectory("");
}

}  // namespace testsupport
