#pragma once
#include <string>
#include <string_view>

#include "game/progress/SaveData.h"

namespace game {

// The save record as compact JSON text: our own writer, so the text is the same byte for byte on every
// platform (keys in declaration order, no white space, `null` for absent values, everything outside
// printable ASCII escaped as \uXXXX in upper-case hexadecimal), and a strict reader by key name.
class SaveDataJson {
public:
    static std::string Write(const SaveData& data);
    // The same into `out` (replacing what it held): allocates nothing when `out` has room.
    static void Write(const SaveData& data, std::string& out);
    // Appends `utf8` as a JSON string literal. Malformed UTF-8 is written as U+FFFD.
    static void AppendString(std::string& out, std::string_view utf8);

    // How far a text's keys differ from those our writer always writes.
    struct Keys {
        int unknown = 0;
        int missing = 0;
        std::string firstUnknown, firstMissing;
        bool exact() const { return unknown == 0 && missing == 0; }
        // "has the unknown key "COins"" / "lacks the key "Coins"" (the first of each), or empty.
        std::string Describe() const;
    };

    // Reads `text` into `out`, which starts as a fresh record: keys in any order, unknown keys skipped,
    // missing keys left fresh. False (with a reason, and `out` fresh) on text that is not a JSON object
    // or a field whose value has the wrong type. `keys`, if given, tells which keys were unknown or missing.
    [[nodiscard]] static bool Read(std::string_view text, SaveData& out, std::string* error = nullptr,
                                   Keys* keys = nullptr);
};

}  // namespace game
