#pragma once
#include "engine/sequence/Sequence.h"

namespace game {

// A pausable countdown in game time that a timed sequence waits on (co_await eng::WaitFor{watch}).
// It re-arms itself when a wait completes, so the same watch can be waited on again.
class WaitForStopWatch : public eng::CustomWait {
public:
    explicit WaitForStopWatch(float duration) : time(duration), timeRemaining(duration) {}

    bool KeepWaiting() override;

    void PauseTimer() { isPaused = true; }
    void UnPauseTimer() { isPaused = false; }
    void ResetTimer() { timeRemaining = time; }

    float Time() const { return time; }
    float TimeRemaining() const { return timeRemaining; }
    bool IsPaused() const { return isPaused; }

private:
    float time;
    float timeRemaining;
    bool isPaused = false;
};

}  // namespace game
