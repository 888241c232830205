#pragma once
#include <cstdint>

namespace eng {

template <class S>
class StructFields;

// A switch as scene data names it: its group's id and its own.
struct SoundSwitchRef {
    uint32_t groupId = 0;
    uint32_t id = 0;

    static void Describe(StructFields<SoundSwitchRef>& f);
};

}  // namespace eng
