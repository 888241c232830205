#pragma once
#include "engine/core/Component.h"

namespace game {

class GameStats;

// A trigger area the character cannot come back from (the void below a collapsed floor): entering it
// ends the run, barrier or not, since nothing would carry the character out again.
class LethalArea : public eng::Component {
public:
    GameStats* Stats = nullptr;  // configured

    void OnTriggerEnter2D(const eng::Contact2D& contact) override;
};

}  // namespace game
