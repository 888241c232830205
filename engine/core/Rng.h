#pragma once
#include <cstdint>

namespace eng {

// Small, fast, seedable generator (xoshiro128**). Weighted selectors own one each;
// the engine's shared one is Random::Shared().
class Rng {
public:
    explicit Rng(uint32_t seed = 0x9E3779B9u) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextU32();
    // Whole number in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Float in [0, 1], both ends included.
    float Value();

private:
    uint32_t s_[4];
};

}  // namespace eng
