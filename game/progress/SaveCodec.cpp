/*
 * Turns save text into scrambled Base64 and back, refusing input that does not decode to
 * well-formed UTF-8. Encode feeds each scrambled byte straight into the Base64 writer, while
 * Decode undoes the layers in reverse order: Base64, scramble, then the UTF-8 check. Both
 * directions must step the key alike from the same seed, or saved files no longer read back.
 * NextCodePoint does the UTF-8 work and can also be used alone to walk text.
 */
#include "game/progress/SaveCodec.h"

namespace game {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Inverse of kAlphabet: the character's index there, or -1 for one outside it, '=' included.
int Sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Appends the Base64 text of `count` bytes, asking `byte(i)` for each in order from the first.
template <class ByteAt>
void AppendBase64(size_t count, ByteAt byte, std::string& out) {
    // Three bytes become one 24-bit number, cut into four 6-bit indices. "Man" is 0x4D616E, giving
    // 19, 22, 5, 46 and so "TWFu".
    size_t i = 0;
    for (; i + 3 <= count; i += 3) {
        uint32_t v = uint32_t(byte(i)) << 16;
        v |= uint32_t(byte(i + 1)) << 8;
        v |= uint32_t(byte(i + 2));
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes left over are padded with zero bits and the group is filled up with '=':
    // "M" becomes "TQ==" and "Ma" becomes "TWE=".
    const size_t rest = count - i;
    if (rest == 0) return;
    uint32_t v = uint32_t(byte(i)) << 16;
    if (rest == 2) v |= uint32_t(byte(i + 1)) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

// The key depends on the position, so the bytes must start at the beginning of the scrambled text;
// a later piece alone would get the wrong keys. With the defaults the keys run 0xA7, 0xFB, 0x3F,
// each product cut to its low 8 bits.
void SaveCodec::Scramble(std::string& bytes, uint8_t seed, uint8_t multiplier) {
    uint8_t k = seed;
    for (char& c : bytes) {
        c = static_cast<char>(static_cast<uint8_t>(c) ^ k);
        k = static_cast<uint8_t>(k * multiplier);
    }
}

std::string SaveCodec::Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    AppendBase64(
        bytes.size(), [&](size_t i) { return static_cast<uint8_t>(bytes[i]); }, out);
    return out;
}

bool SaveCodec::Base64Decode(std::string_view text, std::string& out, std::string* error) {
    // Cleared before `text` is read, so `text` must not be a view of `out`.
    out.clear();
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    auto fail = [&](std::string why) {
        out.clear();
        if (error) *error = std::move(why);
        return false;
    };
    // Checked after trailing white space is gone. Empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0)
        return fail("Base64 text of " + std::to_string(text.size()) + " characters is cut short");
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int fill = 0;
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            unsigned char c = static_cast<unsigned char>(text[i + k]);
            if (c == '=' && last && k >= 2) {
                // Fill only as the final one or two characters, and nothing but fill after it.
                if (k == 2 && text[i + 3] != '=') return fail("misplaced '=' at " + std::to_string(i + k));
                ++fill;
                // Shifting in zeros keeps the earlier sextets in place: "TQ==" gives 0x4D0000,
                // whose top byte is the 'M'.
                v <<= 6;
                continue;
            }
            int s = Sextet(c);
            // An '=' in an earlier group or in the first two places also ends up here, since
            // Sextet gives -1 for it.
            if (s < 0 || fill > 0) return fail("character " + std::to_string(i + k) + " is not Base64");
            v = (v << 6) | static_cast<uint32_t>(s);
        }
        out += static_cast<char>((v >> 16) & 0xFF);
        if (fill < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (fill < 1) out += static_cast<char>(v & 0xFF);
    }
    return true;
}

// Needs `i` inside the text on entry. `ok` is never set back to true, so one flag can serve a
// whole loop.
char32_t SaveCodec::NextCodePoint(std::string_view text, size_t& i, bool& ok) {
    const auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
    uint8_t b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int length;
    char32_t cp;
    // Smallest code point that needs this length. C0 80 would decode to 0, below 0x80, and is
    // refused as overlong.
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        // A continuation byte with no lead before it, or 0xF8 and above, cannot start a sequence.
        ok = false;
        ++i;
        return 0xFFFD;
    }
    if (i + static_cast<size_t>(length) > text.size()) {
        ok = false;
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < length; ++k) {
        uint8_t b = byte(i + static_cast<size_t>(k));
        if ((b & 0xC0) != 0x80) {
            ok = false;
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still read.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ok = false;
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(length);
    return cp;
}

bool SaveCodec::IsValidUtf8(std::string_view text) {
    bool ok = true;
    for (size_t i = 0; i < text.size() && ok;) NextCodePoint(text, i, ok);
    return ok;
}

std::string SaveCodec::Encode(std::string_view text) {
    std::string out;
    Encode(text, out);
    return out;
}

void SaveCodec::Encode(std::string_view text, std::string& out) {
    // The scramble and Base64 in one pass, so no copy of the text is needed.
    out.clear();
    uint8_t k = kSeed;
    // The lambda steps the key on every call, so it relies on AppendBase64 asking for each byte
    // exactly once and in order. The key sequence must stay equal to that of Scramble, which
    // Decode uses.
    AppendBase64(
        text.size(),
        [&](size_t i) {
            auto b = static_cast<uint8_t>(static_cast<uint8_t>(text[i]) ^ k);
            k = static_cast<uint8_t>(k * kMultiplier);
            return b;
        },
        out);
}

bool SaveCodec::Decode(std::string_view file, std::string& text, std::string* error) {
    if (!Base64Decode(file, text, error)) return false;
    // Works in place: `text` holds the still scrambled bytes until this call.
    Scramble(text);
    if (!IsValidUtf8(text)) {
        text.clear();
        if (error) *error = "unscrambled bytes are not UTF-8 text";
        return false;
    }
    return true;
}

}  // namespace game
