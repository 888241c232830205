#include "game/boss/BossCoin.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/core/EventConstants.h"
#include "game/core/GameStats.h"

namespace game {

void BossCoin::Reward() {
    if (Stats) Stats->UpdateBossCoins(1);
    Raise(EventConstants::PLAY_SFX_EVENT_NAME, gameObject()->layer());
    Raise(EventConstants::BOSS_COIN_COLLECT_EVENT_NAME);
    eng::Log::Info("Execute Boss Coin reward system." + gameObject()->name() + " (GameObject)");
}

ENG_REFLECT {
    eng::Reflect<BossCoin, Coin>("BossCoin");
}

}  // namespace game
