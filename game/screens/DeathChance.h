#pragma once
#include "engine/core/Ref.h"
#include "game/screens/ScreenOverlay.h"

namespace game {

class GameStats;
class RunBanker;

// The second-chance screen: leaving it ends the run.
class DeathChance : public ScreenOverlay {
public:
    // Configured.
    GameStats* GameStats_ = nullptr;
    eng::Ref<RunBanker> runBanker;  // banks the run once, whichever screen ends it

    void ExitDeathChance();
    void PlayUIAudio();
};

}  // namespace game
