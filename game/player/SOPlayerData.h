#pragma once
#include "engine/core/DataAsset.h"
#include "engine/core/Math.h"
#include "game/player/PlayerSampleType.h"

namespace game {

// What the character publishes: the sound it wants played and where it was at its latest broadcast.
class SOPlayerData : public eng::DataAsset {
public:
    PlayerSampleType currentPlayerSample = PlayerSampleType::MoveNone;
    eng::Vec2 lastKnowPosition;

    void OnEnable() override;
    void SetLastKnownPosition(eng::Vec2 position) { lastKnowPosition = position; }
    eng::Vec2 GetLastKnowPosistion() const { return lastKnowPosition; }
};

}  // namespace game
