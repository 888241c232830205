// libFuzzer target over the whole save-file decode chain: Base64, unscramble, UTF-8, JSON, field types.
// The first input byte picks what the rest is: odd, a JSON text that is stored first (so mutations reach
// the JSON and field checks); even, a file as it lies on disk.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/SaveRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string file = (data[0] & 1) ? game::SaveCodec::Encode(rest) : std::string(rest);
    std::string why;
    if (savefuzz::CheckFile(file, &why) == savefuzz::Outcome::Broken) {
        std::fprintf(stderr, "save round trip broken: %s\n", why.c_str());
        __builtin_trap();
    }
    return 0;
}
