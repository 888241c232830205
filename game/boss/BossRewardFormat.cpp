/*
 * Adds a log line with the number of children to the enabling of a coin group.
 */
#include "game/boss/BossRewardFormat.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Reflect.h"

namespace game {

void BossRewardFormat::OnEnable() {
    // The base goes first, so the count below reflects whatever it did.
    CoinFormat::OnEnable();
    char line[64];
    std::snprintf(line, sizeof line, "This child count for bso %zu", gameObject()->childCount());
    eng::Log::Info(line);
}

ENG_REFLECT {
    eng::Reflect<BossRewardFormat, CoinFormat>("BossRewardFormat");
}

}  // namespace game
