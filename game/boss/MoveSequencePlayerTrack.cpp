/*
 * Follows the character by height in rounds of move, attack and wait. Each round takes one target,
 * tweens to it, raises the attack events on arrival and lasts until the attack sequence completes.
 * shouldMove and attackSeqEventRaised carry the round's progress between frames, and
 * sequenceComplete tells the manager that the rounds are done.
 */
#include "game/boss/MoveSequencePlayerTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflect.h"
#include "game/boss/AttackSequence.h"
#include "game/core/EventConstants.h"
#include "game/player/SOPlayerData.h"

namespace game {

void MoveSequencePlayerTrack::RunSequence(eng::GameObject* objectToMove) {
    if (!objectToMove) return;
    if (shouldMove) {
        shouldMove = false;
        // Taken once per move, so the character's later movement does not bend it. Without
        // PlayerData the target is the object's own position, which counts as reached at once.
        targetPosition =
            PlayerData ? PlayerData->lastKnowPosition : objectToMove->transform().position().xy();
        MoveToWayPoint(objectToMove, targetPosition, timeToTarget);
    }
    SwitchCurrentWaypoint(objectToMove);
}

void MoveSequencePlayerTrack::SwitchCurrentWaypoint(eng::GameObject* objectToMove) {
    if (!HasArrived(Rounded(objectToMove->transform().position().y), Rounded(targetPosition.y))) return;
    // Arrival can hold for many frames while the attack runs; the flag limits the events to one
    // pair per stop.
    if (!attackSeqEventRaised) {
        Raise(EventConstants::BOSS_ATTACK_ANIMATION_EVENT_NAME);
        Raise(EventConstants::BOSS_ATTACK_SEQUENCE_EVENT_NAME);
        attackSeqEventRaised = true;
    }
    game::AttackSequence* attack = AttackSequence;
    if (!attack || attack->IsComplete()) {
        isTweening = false;
        shouldMove = true;
        attackSeqEventRaised = false;
        moveCount += 1;
        // A finished attack left as it is would end the next stop immediately.
        if (attack) attack->ResetSequence();
    }
    // With TimesToTrack at 3, the third completed stop brings the count to 3 and ends the
    // sequence.
    if (moveCount >= TimesToTrack) {
        moveCount = 0;
        shouldMove = true;
        sequenceComplete = true;
        isTweening = false;
    }
}

void MoveSequencePlayerTrack::ResetSequence() {
    moveCount = 0;
    shouldMove = true;
    attackSeqEventRaised = false;
    if (game::AttackSequence* attack = AttackSequence) attack->ResetSequence();
    // Left set, it would make MoveToWayPoint refuse the next move.
    isTweening = false;
}

ENG_REFLECT {
    eng::Reflect<MoveSequencePlayerTrack, MoveSequence>("MoveSequencePlayerTrack")
        .Field("PlayerData", &MoveSequencePlayerTrack::PlayerData)
        .Field("timeToTarget", &MoveSequencePlayerTrack::timeToTarget, eng::NumberRange::Duration())
        .Field("TimesToTrack", &MoveSequencePlayerTrack::TimesToTrack, eng::NumberRange::NonNegative())
        .Field("AttackSequence", &MoveSequencePlayerTrack::AttackSequence);
}

}  // namespace game
