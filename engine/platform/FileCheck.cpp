/*
 * Hashes file contents with a table-driven CRC-64 and turns up to two such hashes into one line of
 * text and back. Format ends the line with a hash of what stands before it, and Parse checks that
 * value before it reads the other fields, so a damaged line is refused as a whole.
 */
#include "engine/platform/FileCheck.h"

#include <array>
#include <cstring>

namespace eng {

namespace {

// CRC-64/XZ (ECMA-182 polynomial, reflected): detects every single-bit flip and every burst of up
// to 64 bits, which a plain sum would not.
constexpr uint64_t kPolynomial = 0xC96C5795D7870F42ull;

// Entry i is what eight single-bit steps make of byte i, so that Hash can take a whole byte at
// once. For i = 128 seven shifts give 1 and the eighth step leaves kPolynomial itself.
constexpr std::array<uint64_t, 256> MakeTable() {
    std::array<uint64_t, 256> table{};
    for (uint64_t i = 0; i < 256; ++i) {
        uint64_t crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ kPolynomial : crc >> 1;
        table[i] = crc;
    }
    return table;
}
constexpr std::array<uint64_t, 256> kTable = MakeTable();

constexpr char kPrefix[] = "check 1 crc64 ";
constexpr size_t kHexDigits = 16;

char* PutHex(char* out, uint64_t v) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 15; i >= 0; --i) {
        out[i] = kHex[v & 0xF];
        v >>= 4;
    }
    return out + kHexDigits;
}

// Takes exactly 16 digits of 4 bits each, so the shifts fill 64 bits and lose none. On false, `v`
// may be partly filled.
bool GetHex(std::string_view text, uint64_t& v) {
    if (text.size() != kHexDigits) return false;
    v = 0;
    for (char c : text) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        v = (v << 4) | static_cast<uint64_t>(d);
    }
    return true;
}

bool Fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

}  // namespace

// Starting from all ones makes leading zero bytes count. Empty input gives 0, so 0 is a real hash
// and cannot mean "none"; the has flags say that.
uint64_t FileCheck::Hash(std::string_view bytes) {
    uint64_t crc = ~0ull;
    for (char c : bytes) crc = kTable[(crc ^ static_cast<uint8_t>(c)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// At most 14 + 16 + 1 + 16 + 1 + 16 + 1 = 65 bytes, within kMaxText.
size_t FileCheck::Format(char* out) const {
    char* p = out;
    std::memcpy(p, kPrefix, sizeof kPrefix - 1);
    p += sizeof kPrefix - 1;
    p = PutHex(p, newest);
    *p++ = ' ';
    if (hasPrevious)
        p = PutHex(p, previous);
    else
        *p++ = '-';
    const uint64_t self = Hash(std::string_view(out, static_cast<size_t>(p - out)));
    *p++ = ' ';
    p = PutHex(p, self);
    *p++ = '\n';
    return static_cast<size_t>(p - out);
}

bool FileCheck::Parse(std::string_view text, FileCheck& out, std::string* why) {
    // Emptied first and filled only at the end, so a refused line leaves nothing in `out`.
    out = FileCheck{};
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    const std::string_view prefix(kPrefix, sizeof kPrefix - 1);
    if (text.substr(0, prefix.size()) != prefix) return Fail(why, "not a check file of a known kind");
    const size_t lastSpace = text.rfind(' ');
    uint64_t self = 0;
    // The prefix itself ends in a space, so rfind finds at least that one; finding only that one
    // means there is no field before the check value.
    if (lastSpace < prefix.size() || !GetHex(text.substr(lastSpace + 1), self))
        return Fail(why, "its own check value is missing");
    if (Hash(text.substr(0, lastSpace)) != self) return Fail(why, "it does not match its own check value");

    std::string_view fields = text.substr(prefix.size(), lastSpace - prefix.size());
    const size_t space = fields.find(' ');
    if (space == std::string_view::npos) return Fail(why, "a hash is missing");
    FileCheck check;
    if (!GetHex(fields.substr(0, space), check.newest))
        return Fail(why, "the newest hash is not 16 hex digits");
    check.hasNewest = true;
    std::string_view previous = fields.substr(space + 1);
    if (previous != "-") {
        if (!GetHex(previous, check.previous)) return Fail(why, "the previous hash is not 16 hex digits");
        check.hasPrevious = true;
    }
    out = check;
    return true;
}

}  // namespace eng
