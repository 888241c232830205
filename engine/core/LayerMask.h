#pragma once
#include <cstdint>

namespace eng {

// A set of object layers (bit n = layer n).
struct LayerMask {
    uint32_t bits = 0;
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static constexpr LayerMask Of(int layer) { return {1u << layer}; }
    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace eng
