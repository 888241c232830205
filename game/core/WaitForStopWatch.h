#pragma once
#include "engine/sequence/Sequence.h"

namespace game {

// A pausable countdown in game time that a timed sequence waits on (co_await eng::WaitFor{watch}).
// It re-arms itself when a wait completes, so the same watch can be waited on again.
class WaitForStopWatch : public eng::CustomWait {
public:
    explicit WaitForStopWatch(float duration) : time(duration) {}

    bool KeepWaiting() override;

    void PauseTimer() { isPaused = true; }
    void UnPauseTimer() { isPaused = false; }
    void ResetTimer() { elapsed = 0; }

    float Time() const { return time; }
    float TimeRemaining() const;
    bool IsPaused() const { return isPaused; }

private:
    float time;
    // Counted up in double and compared with the duration, so a watch of N seconds at 60 frames a second
    // ends on frame N x 60: a float counted down lands a hair above zero and costs a frame.
    double elapsed = 0;
    bool isPaused = false;
};

}  // namespace game
