/*
 * Walks a configured list of way points. RunSequence starts one tween per point, tests arrival on
 * each call, holds at an attack point until its attack is complete, then raises the reset event
 * and lets SwitchCurrentWaypoint advance. shouldMove marks that a new tween is due, and
 * attackSeqEventRaised that this stop's attack has been announced. After the last point
 * sequenceComplete lets the manager go on to its next sequence.
 */
#include "game/boss/MoveSequencePreDefined.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "game/boss/AttackSequence.h"
#include "game/boss/WayPoint.h"
#include "game/core/EventConstants.h"
#include "game/spawning/IListExtensions.h"

namespace game {

void MoveSequencePreDefined::SetSequence() {
    if (RandomPositionTranstion) SetSequenceRandomOrder();
}

void MoveSequencePreDefined::SetSequenceRandomOrder() {
    // Reorders the configured list itself, so later passes keep the shuffled order.
    IListExtensions::Shuffle(Waypoints);
}

WayPoint* MoveSequencePreDefined::Current() const {
    // Covers an empty list too; both callers treat null as nothing to visit.
    if (currentWayPointIndex < 0 || currentWayPointIndex >= static_cast<int>(Waypoints.size()))
        return nullptr;
    return Waypoints[static_cast<size_t>(currentWayPointIndex)];
}

void MoveSequencePreDefined::RunSequence(eng::GameObject* objectToMove) {
    WayPoint* wp = Current();
    if (!wp || !objectToMove) {
        // Nothing to visit: the pass is over at once, so the manager moves on.
        sequenceComplete = true;
        return;
    }
    if (shouldMove) {
        const eng::Vec3 p = wp->GetPosition();
        MoveToWayPoint(objectToMove, {p.x, p.y}, wp->GetTime());
        shouldMove = false;
    }
    if (!HasArrived(Rounded(objectToMove->transform().position().y), Rounded(wp->GetPosition().y))) return;
    AttackSequence* attack = wp->GetAttackSequence();
    // A point not marked for attack, one without an attack sequence, or one whose attack is
    // already complete is left straight away.
    if (wp->AttackWaypoint && attack && !attack->IsComplete()) {
        if (!attackSeqEventRaised) {
            Raise(EventConstants::BOSS_ATTACK_ANIMATION_EVENT_NAME);
            Raise(EventConstants::BOSS_ATTACK_SEQUENCE_EVENT_NAME);
            attackSeqEventRaised = true;
        }
        // Leaving without advancing holds the boss here, and the attack is tested again on the
        // next call.
        return;
    }
    Raise(EventConstants::BOSS_RESET_ATTACK_SEQUENCE_EVENT_NAME);
    SwitchCurrentWaypoint(objectToMove);
    shouldMove = true;
    attackSeqEventRaised = false;
}

void MoveSequencePreDefined::SwitchCurrentWaypoint(eng::GameObject* objectToMove) {
    WayPoint* wp = Current();
    if (!wp || !objectToMove) return;
    if (!HasArrived(Rounded(objectToMove->transform().position().y), Rounded(wp->GetPosition().y))) return;
    // With three points the index goes 0, 1, 2; leaving point 2 completes the pass and returns to
    // 0.
    if (currentWayPointIndex >= static_cast<int>(Waypoints.size()) - 1) {
        sequenceComplete = true;
        currentWayPointIndex = 0;
    } else {
        currentWayPointIndex += 1;
    }
    // Frees MoveToWayPoint, which refuses a new tween while this is set.
    isTweening = false;
}

void MoveSequencePreDefined::ResetSequence() {
    currentWayPointIndex = 0;
    sequenceComplete = false;
    isTweening = false;
    attackSeqEventRaised = false;
    shouldMove = true;
}

ENG_REFLECT {
    eng::Reflect<MoveSequencePreDefined, MoveSequence>("MoveSequencePreDefined")
        .Field("RandomPositionTranstion", &MoveSequencePreDefined::RandomPositionTranstion)
        .Field("Waypoints", &MoveSequencePreDefined::Waypoints)
        .Op("SetSequence", &MoveSequencePreDefined::SetSequence)
        .Op("SetSequenceRandomOrder", &MoveSequencePreDefined::SetSequenceRandomOrder);
}

}  // namespace game
