#pragma once
#include <cstdint>

#include "engine/core/Rng.h"

namespace eng {

// The engine's shared generator, for whatever has none of its own.
class Random {
public:
    static Rng& Shared();
    static void Seed(uint32_t seed) { Shared().Seed(seed); }
    static int Range(int min, int maxExclusive) { return Shared().Range(min, maxExclusive); }
    static float Range(float min, float max) { return Shared().Range(min, max); }
    static float Value() { return Shared().Value(); }
};

}  // namespace eng
