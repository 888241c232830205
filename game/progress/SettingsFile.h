#pragma once
#include <string>

namespace game {

// The player's settings, kept apart from the save in `settings.json` in the data folder:
// {"music": true, "sfx": true}. Written whole and atomically; a damaged file is kept aside (one line
// says where) and the defaults are used.
struct SettingsFile {
    static constexpr const char* kFileName = "settings.json";
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    bool music = true;
    bool sfx = true;

    // From `dir` (missing file: the defaults).
    static SettingsFile Load(const std::string& dir);
    // False, with one log line, when it could not be written.
    bool Save(const std::string& dir) const;
};

}  // namespace game
