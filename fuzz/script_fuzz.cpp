// libFuzzer target over input scripts: the parser, the checks of a whole script and the first frames of
// its play. The property is in ScriptPlayProperty.h.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/ScriptPlayProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    if (scriptfuzz::CheckScript(text, &why) == scriptfuzz::Outcome::Broken) {
        std::fprintf(stderr, "input script property broken: %s\n", why.c_str());
        __builtin_trap();
    }
    return 0;
}
