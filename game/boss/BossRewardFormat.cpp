#include "game/boss/BossRewardFormat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"

namespace game {

void BossRewardFormat::OnEnable() {
    CoinFormat::OnEnable();
    eng::Log::Info("This child count for bso " + std::to_string(gameObject()->childCount()));
}

ENG_REFLECT {
    eng::Reflect<BossRewardFormat, CoinFormat>("BossRewardFormat");
}

}  // namespace game
