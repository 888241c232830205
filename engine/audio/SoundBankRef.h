#pragma once
#include <string>

namespace eng {

template <class S>
class StructFields;

// A sound bank as scene data names it.
struct SoundBankRef {
    std::string bankName;

    static void Describe(StructFields<SoundBankRef>& f);
};

}  // namespace eng
