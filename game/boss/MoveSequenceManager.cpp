/*
 * Runs one movement sequence at a time from Update and steps to the next when the current one
 * reports completion. A pause stops this stepping and also the current tween, which would
 * otherwise go on moving the object. WaitForTime is a pause with a time limit, run as an engine
 * sequence whose handle lets a reset stop it.
 */
#include "game/boss/MoveSequenceManager.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/data/Reflect.h"
#include "game/boss/MoveSequence.h"

namespace game {

MoveSequence* MoveSequenceManager::GetSequence() const {
    // Also covers an empty list. Callers test the result for null.
    if (currentSequence < 0 || currentSequence >= static_cast<int>(MoveSequences.size())) return nullptr;
    return MoveSequences[static_cast<size_t>(currentSequence)];
}

void MoveSequenceManager::RunSequences() {
    if (isPaused || MoveSequences.empty()) return;
    if (MoveSequence* s = GetSequence(); s && s->IsComplete()) {
        // Cleared before moving on, or the sequence would be skipped when its turn came round
        // again. With three sequences the index goes 0, 1, 2 and back to 0, and the next one
        // already runs in this frame.
        s->IsComplete(false);
        currentSequence += 1;
        if (currentSequence >= static_cast<int>(MoveSequences.size())) currentSequence = 0;
    }
    if (MoveSequence* s = GetSequence()) s->RunSequence(gameObject());
}

void MoveSequenceManager::PauseSequenceManager(bool state) {
    isPaused = state;
    if (MoveSequence* s = GetSequence()) s->PauseTween(state);
}

void MoveSequenceManager::WaitForTime(float time) {
    waitHandle = StartSequence(Wait(time));
}

eng::Sequence MoveSequenceManager::Wait(float time) {
    PauseSequenceManager(true);
    co_await eng::WaitSeconds{time};
    PauseSequenceManager(false);
    char line[96];
    std::snprintf(line, sizeof line, "MoveSequenceManager: -----------------Wait---------- : %f",
                  static_cast<double>(time));
    eng::Log::Info(line);
    // Emptied so that a later reset does not try to stop a wait that has ended.
    waitHandle = {};
}

void MoveSequenceManager::ResetMoveSequenceManager() {
    currentSequence = 0;
    // A pause may have left this tween halted. isPaused itself is left as it stands; StartManager
    // is what clears it.
    if (!MoveSequences.empty())
        if (MoveSequence* s = MoveSequences[0]) s->PauseTween(false);
    if (waitHandle) StopSequence(waitHandle);
}

ENG_REFLECT {
    eng::Reflect<MoveSequenceManager>("MoveSequenceManager")
        .Field("MoveSequences", &MoveSequenceManager::MoveSequences)
        .Field("isPaused", &MoveSequenceManager::isPaused)
        .Op("StartManager", &MoveSequenceManager::StartManager)
        .Op("PauseSequenceManager", &MoveSequenceManager::PauseSequenceManager)
        .Op("Pause", &MoveSequenceManager::Pause)
        .Op("WaitForTime", &MoveSequenceManager::WaitForTime)
        .Op("ResetMoveSequenceManager", &MoveSequenceManager::ResetMoveSequenceManager);
}

}  // namespace game
