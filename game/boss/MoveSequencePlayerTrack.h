#pragma once
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/boss/MoveSequence.h"

namespace game {

class AttackSequence;
class SOPlayerData;

// Moves a set number of times to the height the character last broadcast, attacking at each stop.
class MoveSequencePlayerTrack : public MoveSequence {
public:
    // Configured.
    SOPlayerData* PlayerData = nullptr;
    float timeToTarget = 1.0f;
    int TimesToTrack = 3;
    eng::Ref<game::AttackSequence> AttackSequence;

    void RunSequence(eng::GameObject* objectToMove) override;
    void SwitchCurrentWaypoint(eng::GameObject* objectToMove) override;
    void ResetSequence() override;

    int GetMoveCount() const { return moveCount; }
    eng::Vec2 GetTargetPosition() const { return targetPosition; }

private:
    eng::Vec2 targetPosition;
    int moveCount = 0;
    bool shouldMove = true;
    bool attackSeqEventRaised = false;
};

}  // namespace game
