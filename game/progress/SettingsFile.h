#pragma once
#include <string>

namespace game {

// The player's settings, kept apart from the save in `settings.json` in the data folder:
// {"music": true, "sfx": true, "analytics_url": "...", "analytics_key": "...", "privacy_url": "..."}.
// Written whole and atomically, readable by its owner only (the key is a secret); keys this version does
// not know are kept as they were. A damaged file is kept aside (one line says where) and the defaults used.
struct SettingsFile {
    static constexpr const char* kFileName = "settings.json";
    static constexpr size_t kMaxFileBytes = 64 * 1024;

    bool music = true;
    bool sfx = true;
    std::string analyticsUrl;   // where analytics go; empty: they stay queued
    std::string analyticsKey;   // the collector's game key; never logged
    std::string privacyUrl;     // the privacy terms; empty: the ones shipped with the game
    std::string others = "{}";  // the keys this version does not read, as JSON

    // From `dir` (missing file: the defaults).
    static SettingsFile Load(const std::string& dir);
    // False, with one log line, when it could not be written.
    bool Save(const std::string& dir) const;
};

}  // namespace game
