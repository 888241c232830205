/*
 * Visits a list of random heights between a floor and a ceiling marker. Awake works out the range,
 * draws the heights and shares the sequence time among them. RunSequence asks for the current move
 * on every call, but isTweening lets only the first request start a tween until
 * SwitchCurrentWaypoint sees the arrival.
 */
#include "game/boss/MoveSequenceRandom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"

namespace game {

void MoveSequenceRandom::Awake() {
    const float h = BossHeight();
    if (!Floor || !Ceiling)
        eng::Log::Error("ERROR: MoveSequenceRandom on " + gameObject()->name() +
                        " needs floor and ceiling markers.");
    // Half the height is taken off at both ends to keep the whole boss between the markers: -4 and
    // 4 with a height of 2 give -3 to 3. A missing marker counts as height 0.
    minYpos = (Floor ? Floor->transform().position().y : 0.0f) + h * 0.5f;
    maxYPos = (Ceiling ? Ceiling->transform().position().y : 0.0f) - h * 0.5f;
    GenerateSequence();
    currentWayPointIndex = 0;
    // Ten seconds over five points gives two per move. An amount of zero keeps the whole time
    // instead of dividing by it.
    moveTime = WaypointAmount > 0 ? SequenceTime / static_cast<float>(WaypointAmount) : SequenceTime;
}

void MoveSequenceRandom::GenerateSequence() {
    // Appends to what the list already holds, so a second call lengthens it. The x of 0 has no
    // effect, since only the height is tweened.
    for (int i = 0; i < WaypointAmount; ++i) wayPoints.push_back({0, eng::Random::Range(minYpos, maxYPos)});
}

void MoveSequenceRandom::RunSequence(eng::GameObject* objectToMove) {
    if (!objectToMove || wayPoints.empty()) {
        sequenceComplete = true;
        return;
    }
    if (currentWayPointIndex >= static_cast<int>(wayPoints.size())) currentWayPointIndex = 0;
    MoveToWayPoint(objectToMove, wayPoints[static_cast<size_t>(currentWayPointIndex)], moveTime);
    SwitchCurrentWaypoint(objectToMove);
}

void MoveSequenceRandom::SwitchCurrentWaypoint(eng::GameObject* objectToMove) {
    // Needs a non-empty list and a valid index, both of which RunSequence ensures before calling.
    const eng::Vec2 target = wayPoints[static_cast<size_t>(currentWayPointIndex)];
    if (!HasArrived(Rounded(objectToMove->transform().position().y), Rounded(target.y))) return;
    if (currentWayPointIndex >= static_cast<int>(wayPoints.size()) - 1) {
        sequenceComplete = true;
        currentWayPointIndex = 0;
    } else {
        currentWayPointIndex += 1;
    }
    isTweening = false;
}

// Keeps the heights already drawn, so the next pass visits the same ones.
void MoveSequenceRandom::ResetSequence() {
    currentWayPointIndex = 0;
    sequenceComplete = false;
    isTweening = false;
}

ENG_REFLECT {
    eng::Reflect<MoveSequenceRandom, MoveSequence>("MoveSequenceRandom")
        .Field("WaypointAmount", &MoveSequenceRandom::WaypointAmount, eng::NumberRange::Between(0, 1000))
        .Field("SequenceTime", &MoveSequenceRandom::SequenceTime, eng::NumberRange::Duration())
        .Field("Floor", &MoveSequenceRandom::Floor)
        .Field("Ceiling", &MoveSequenceRandom::Ceiling)
        .Field("wayPoints", &MoveSequenceRandom::wayPoints)
        .Op("GenerateSequence", &MoveSequenceRandom::GenerateSequence);
}

}  // namespace game
