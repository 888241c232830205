#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class MoveSequence;

// Runs the boss's movement sequences one after the other on its own object, wrapping round.
class MoveSequenceManager : public eng::Component {
public:
    // Configured.
    std::vector<eng::Ref<MoveSequence>> MoveSequences;
    bool isPaused = true;

    void Update() override { RunSequences(); }
    void RunSequences();
    void StartManager() { isPaused = false; }
    void PauseSequenceManager(bool state);
    void Pause() { isPaused = !isPaused; }
    void WaitForTime(float time);
    void ResetMoveSequenceManager();
    MoveSequence* GetSequence() const;
    int GetCurrentSequenceIndex() const { return currentSequence; }

private:
    eng::Sequence Wait(float time);

    int currentSequence = 0;
    eng::SequenceHandle waitHandle;
};

}  // namespace game
