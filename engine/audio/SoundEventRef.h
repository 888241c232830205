#pragma once
#include <cstdint>
#include <string>

namespace eng {

template <class S>
class StructFields;

// A sound event as scene data names it: by name and by the bank's id for it.
struct SoundEventRef {
    std::string name;
    uint32_t id = 0;

    static void Describe(StructFields<SoundEventRef>& f);
};

}  // namespace eng
