#pragma once
#include "game/course/CoinFormat.h"

namespace game {

// The coins left behind by a defeated boss.
class BossRewardFormat : public CoinFormat {
public:
    void OnEnable() override;
};

}  // namespace game
