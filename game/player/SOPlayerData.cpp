/*
 * Clears the published sound and position when the asset is enabled, so readers do not start from
 * values left by earlier use.
 */
#include "game/player/SOPlayerData.h"

#include "engine/data/Reflect.h"

namespace game {

void SOPlayerData::OnEnable() {
    currentPlayerSample = PlayerSampleType::MoveNone;
    lastKnowPosition = {0, 0};
}

ENG_REFLECT {
    eng::Reflect<SOPlayerData>("SOPlayerData")
        .Field("lastKnowPosition", &SOPlayerData::lastKnowPosition)
        .Op("SetLastKnownPosition", &SOPlayerData::SetLastKnownPosition);
}

}  // namespace game
