/*
 * Pays out a boss coin by raising the boss coin count, then announces and logs it.
 */
#include "game/boss/BossCoin.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/EventConstants.h"
#include "game/core/GameStats.h"

namespace game {

void BossCoin::Reward() {
    // Counted before the events, so a listener that runs during the raise sees the new total.
    if (Stats) Stats->UpdateBossCoins(1);
    Raise(EventConstants::PLAY_SFX_EVENT_NAME, gameObject()->layer());
    Raise(EventConstants::BOSS_COIN_COLLECT_EVENT_NAME);
    // Written into a fixed line: a coin taken mid-fight allocates nothing.
    char line[160];
    const std::string& name = gameObject()->name();
    // snprintf cuts an overlong name to fit the buffer, terminator included.
    std::snprintf(line, sizeof line, "Execute Boss Coin reward system.%.*s (GameObject)",
                  static_cast<int>(name.size()), name.data());
    eng::Log::Info(line);
}

ENG_REFLECT {
    eng::Reflect<BossCoin, Coin>("BossCoin");
}

}  // namespace game
