#pragma once
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "game/scenery/WorldBackgrounds.h"

namespace game {

class GameStats;

// The background sets, one per world, and the set of the current world.
class WorldData : public eng::DataAsset {
public:
    std::vector<WorldBackgrounds*> BackgroundSets;  // entry n is world n's set
    WorldBackgrounds* CurrentBackgroundSet = nullptr;
    eng::Color TintColor{1, 1, 1, 1};
    GameStats* Stats = nullptr;  // source of the current world number

    void OnEnable() override;
    void UpdateBackgroundSet();
    int GetCurrentWorld() const;
    void SetTintShift();
};

}  // namespace game
