#pragma once
#include <cstdint>

#include "engine/core/Rng.h"

namespace testsupport {

// The engine's and the game's globals in their start state for as long as it lives, and as they were
// afterwards: the clocks and time scale, input, the shared random generator (seeded), the screen size,
// the camera lookup cache, how runs start, and the save folder.
class GameGlobals {
public:
    explicit GameGlobals(uint32_t seed);
    ~GameGlobals();
    GameGlobals(const GameGlobals&) = delete;
    GameGlobals& operator=(const GameGlobals&) = delete;

private:
    static void Reset();
    eng::Rng savedRandom_;
    int savedWidth_, savedHeight_;
};

}  // namespace testsupport
