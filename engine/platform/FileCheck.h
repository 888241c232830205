#pragma once
// The check file kept beside a file (`<path>.sum`): the hashes of the newest two versions written, so a
// reader can tell a whole file from a damaged one without any change to the file's own format.
//
// Two files cannot be replaced together atomically, so the check file is replaced first and names both
// the new version and the one still in place: a crash between the two replaces leaves a pair that agrees.
// The text is one line that checks itself:
//   check 1 crc64 <newest> <previous or -> <crc64 of the text before this field>
// with each hash as 16 lower-case hexadecimal digits (CRC-64/XZ of the file's bytes).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

struct FileCheck {
    // Room for the longest line, with its line feed.
    static constexpr size_t kMaxText = 96;

    uint64_t newest = 0;
    uint64_t previous = 0;
    bool hasNewest = false;
    bool hasPrevious = false;

    static uint64_t Hash(std::string_view bytes);

    // One version only.
    static FileCheck Of(uint64_t hash) { return FileCheck{hash, 0, true, false}; }
    // `newest`, then `previous` if there is one.
    static FileCheck Of(uint64_t newest, const uint64_t* previous) {
        return FileCheck{newest, previous ? *previous : 0, true, previous != nullptr};
    }
    bool empty() const { return !hasNewest && !hasPrevious; }
    bool Matches(uint64_t hash) const {
        return (hasNewest && newest == hash) || (hasPrevious && previous == hash);
    }
    bool operator==(const FileCheck&) const = default;

    // Writes the line into `out` (at least kMaxText bytes) and returns its length. Allocates nothing.
    size_t Format(char* out) const;
    // Reads a line written by Format. False, with the reason, for anything else.
    static bool Parse(std::string_view text, FileCheck& out, std::string* why = nullptr);
};

}  // namespace eng
