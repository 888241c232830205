/*
 * Ends the run from the second-chance screen by banking its coins and then raising the exit event,
 * using helpers shared with DeathSummary.
 */
#include "game/screens/DeathChance.h"

#include "engine/data/Reflect.h"
#include "game/core/EventConstants.h"
#include "game/core/GameStats.h"
#include "game/progress/RunBanker.h"
#include "game/screens/DeathSummary.h"

namespace game {

void DeathChance::ExitDeathChance() {
    // Banking comes first, so whatever answers the exit event finds the run already banked.
    BankRunCoins(GameStats_, runBanker);
    Raise(EventConstants::DEATH_CHANCE_EXIT_EVENT_NAME);
}

void DeathChance::PlayUIAudio() {
    PlaySelectedUIAudio(*this, GameEventManager);
}

ENG_REFLECT {
    eng::Reflect<DeathChance, ScreenOverlay>("DeathChance")
        .Field("GameStats", &DeathChance::GameStats_)
        .Field("runBanker", &DeathChance::runBanker)
        .Op("ExitDeathChance", &DeathChance::ExitDeathChance)
        .Op("PlayUIAudio", &DeathChance::PlayUIAudio);
}

}  // namespace game
