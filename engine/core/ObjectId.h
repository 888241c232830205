#pragma once
#include <cstdint>

namespace eng {

// Who an object or component is: its slot in the id table and the generation the slot had when it was
// given out. A slot is reused once its holder is gone, with the next generation, so an old id never
// names the newcomer. Generation 0 is no one.
struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    bool operator==(const ObjectId&) const = default;
};

}  // namespace eng
