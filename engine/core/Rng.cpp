/*
 * Spreads a 32-bit seed over four state words and draws integers and floats from them; the same
 * seed and calls repeat the same sequence.
 */
#include "engine/core/Rng.h"

namespace eng {

namespace {
uint32_t SplitMix(uint32_t& x) {
    uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}
uint32_t Rotl(uint32_t x, int k) {
    // k must lie in 1 to 31, as a shift by 32 is undefined.
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void Rng::Seed(uint32_t seed) {
    // SplitMix advances seed by reference, so the four words differ and cannot all be zero, a
    // state NextU32 would never leave.
    for (auto& s : s_) s = SplitMix(seed);
}

uint32_t Rng::NextU32() {
    uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

int Rng::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    // Scales the draw instead of taking a remainder: a span of 10 and a draw of 0x80000000 give 5.
    return static_cast<int>(min + static_cast<int64_t>((static_cast<uint64_t>(NextU32()) * span) >> 32));
}

float Rng::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Rng::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace eng
