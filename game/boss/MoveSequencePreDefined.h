#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "game/boss/MoveSequence.h"

namespace game {

class WayPoint;

// Visits its way points in order (shuffled once at creation if asked), waiting at attack points until
// their attack has completed.
class MoveSequencePreDefined : public MoveSequence {
public:
    // Configured.
    bool RandomPositionTranstion = false;
    std::vector<eng::Ref<WayPoint>> Waypoints;

    void Awake() override { SetSequence(); }
    void RunSequence(eng::GameObject* objectToMove) override;
    void SwitchCurrentWaypoint(eng::GameObject* objectToMove) override;
    void ResetSequence() override;
    void SetSequence();
    void SetSequenceRandomOrder();

    int GetCurrentWayPointIndex() const { return currentWayPointIndex; }

private:
    WayPoint* Current() const;

    int currentWayPointIndex = 0;
    bool shouldMove = true;
    bool attackSeqEventRaised = false;
};

}  // namespace game
