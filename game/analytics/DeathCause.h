#pragma once
#include "engine/core/Component.h"

namespace game {

class GameStats;
class SOBossData;

// Tells the run statistics what a death came from: the boss while one is on the course, the course
// otherwise. Bound to the start of a death in scene data.
class DeathCause : public eng::Component {
public:
    // Configured.
    GameStats* gameStats = nullptr;
    SOBossData* bossData = nullptr;

    void RecordDeathCause();
};

}  // namespace game
