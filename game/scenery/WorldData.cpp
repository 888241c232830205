/*
 * Keeps CurrentBackgroundSet in step with the world number that GameStats holds: the number is
 * read, checked against the list and used as the index into BackgroundSets. Nothing here watches
 * that number, so code that changes it must call UpdateBackgroundSet afterwards. TintColor is
 * independent of the world and changes only when SetTintShift draws a new one.
 */
#include "game/scenery/WorldData.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Reflect.h"
#include "game/core/GameStats.h"

namespace game {

void WorldData::OnEnable() {
    UpdateBackgroundSet();
    eng::Log::Info("WORLD DATA : " + std::to_string(BackgroundSets.size()) + " background sets, world " +
                   std::to_string(GetCurrentWorld()));
}

void WorldData::UpdateBackgroundSet() {
    const int world = GetCurrentWorld();
    // The sign is tested first because a negative int cast to size_t would turn into a huge index.
    // With 3 sets, worlds 0 to 2 pass and 3 is refused.
    if (world < 0 || static_cast<size_t>(world) >= BackgroundSets.size()) {
        // A world without a set: keep showing the current one rather than reading past the list.
        eng::Log::Error("ERROR: WorldData " + name() + " has no background set for world " +
                        std::to_string(world));
        return;
    }
    CurrentBackgroundSet = BackgroundSets[static_cast<size_t>(world)];
}

int WorldData::GetCurrentWorld() const {
    if (!Stats) {
        eng::Log::Error("ERROR: WorldData " + name() + " has no Stats");
        // Falling back to world 0 lets UpdateBackgroundSet still pick the first set when the list
        // has one.
        return 0;
    }
    return Stats->GetCurrentWorld();
}

void WorldData::SetTintShift() {
    const float r = eng::Random::Range(0.1f, 1.0f);
    const float g = eng::Random::Range(0.1f, 1.0f);
    const float b = eng::Random::Range(0.1f, 1.0f);
    TintColor = eng::Color{r, g, b, 1.0f};
}

ENG_REFLECT {
    eng::Reflect<WorldData>("WorldData")
        .Field("BackgroundSets", &WorldData::BackgroundSets)
        .Field("CurrentBackgroundSet", &WorldData::CurrentBackgroundSet)
        .Field("TintColor", &WorldData::TintColor)
        .Field("Stats", &WorldData::Stats)
        .Op("UpdateBackgroundSet", &WorldData::UpdateBackgroundSet)
        .Op("SetTintShift", &WorldData::SetTintShift)
        .Op("GetCurrentWorld", &WorldData::GetCurrentWorld);
}

}  // namespace game
