#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/boss/MoveSequence.h"

namespace game {

// Visits heights drawn at random between the floor and the ceiling, kept half the boss's height
// inside them, without attacking.
class MoveSequenceRandom : public MoveSequence {
public:
    // Configured.
    int WaypointAmount = 4;
    float SequenceTime = 6.0f;
    eng::Ref<eng::GameObject> Floor;
    eng::Ref<eng::GameObject> Ceiling;
    std::vector<eng::Vec2> wayPoints;

    void Awake() override;
    void RunSequence(eng::GameObject* objectToMove) override;
    void SwitchCurrentWaypoint(eng::GameObject* objectToMove) override;
    void ResetSequence() override;
    void GenerateSequence();

    float GetMinY() const { return minYpos; }
    float GetMaxY() const { return maxYPos; }
    float GetMoveTime() const { return moveTime; }
    int GetCurrentWayPointIndex() const { return currentWayPointIndex; }

private:
    float minYpos = 0;
    float maxYPos = 0;
    float moveTime = 0;
    int currentWayPointIndex = 0;
};

}  // namespace game
