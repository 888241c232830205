#pragma once
#include <cstdint>

#include "game/course/Collectible.h"

namespace game {

// Kept for data that describes upgrades as pieces; its values are not read.
class Upgrade : public Collectible {
public:
    float level = 0;
    int32_t cost = 0;
    float effectTime = 0;
    void Reward() override;
    void UpGradeEffect() {}
};

}  // namespace game
