#pragma once
#include "game/course/Obstacle.h"

namespace game {

// A group of hazards placed as one piece; only the hazards inside react to the character.
class ObstacleFormat : public Obstacle {
public:
    void OnTriggerEnter2D(const eng::Contact2D&) override {}
};

}  // namespace game
