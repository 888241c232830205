#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The byte layers of the save file: UTF-8 text, XOR scramble, Base64.
// The scramble keeps casual eyes off the file; it is not encryption.
class SaveCodec {
public:
    // Seed and step of the scramble key. Both odd, so the key stays odd and can never become 0
    // (with an even step the key would reach 0 after a few bytes and leave the rest in the clear).
    // 0x8D is 5 mod 8, which gives the key its longest cycle on 8 bits: 64 bytes.
    static constexpr uint8_t kSeed = 0xA7;
    static constexpr uint8_t kMultiplier = 0x8D;
    static_assert(kSeed % 2 == 1 && kMultiplier % 2 == 1, "an even seed or step lets the key reach 0");

    // XOR with the key sequence from the seed. Its own inverse.
    static void Scramble(std::string& bytes, uint8_t seed = kSeed, uint8_t multiplier = kMultiplier);

    // RFC 4648 standard alphabet, `=` fill, no line breaks.
    static std::string Base64Encode(std::string_view bytes);
    // Strict: only the standard alphabet, fill only at the end, length a multiple of 4. Trailing
    // white space (an editor's line feed) is ignored. False and a reason if the text is not Base64.
    static bool Base64Decode(std::string_view text, std::string& out, std::string* error = nullptr);

    // Next code point of UTF-8 text at `i` (advanced). A malformed sequence (overlong, surrogate,
    // beyond U+10FFFF, cut short) gives U+FFFD and consumes one byte; `ok` is then set false.
    static char32_t NextCodePoint(std::string_view text, size_t& i, bool& ok);
    static bool IsValidUtf8(std::string_view text);

    // Text -> scrambled UTF-8 bytes -> Base64, and back. Decode fails (with a reason) on text that is
    // not Base64 or bytes that are not UTF-8 once unscrambled.
    static std::string Encode(std::string_view text);
    // The same into `out` (replacing what it held): allocates nothing when `out` has room.
    static void Encode(std::string_view text, std::string& out);
    [[nodiscard]] static bool Decode(std::string_view file, std::string& text, std::string* error = nullptr);
};

}  // namespace game
