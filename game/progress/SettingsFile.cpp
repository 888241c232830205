/*
 * Reads and writes a small JSON settings file of switches and texts, carrying along the keys it
 * does not know. Load goes through Parse, which takes the known keys out of the document and keeps
 * the rest in others; Save starts from others and puts the known keys back. A file that cannot be
 * used is moved aside if possible, and the defaults are returned.
 */
#include "game/progress/SettingsFile.h"

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PosixAtomicFileWriter.h"

namespace game {

namespace {

constexpr const char* kSwitches[] = {"music", "sfx"};
constexpr const char* kTexts[] = {"analytics_url", "analytics_key", "privacy_url"};

// For reading and writing alike (S is SettingsFile or const SettingsFile).
template <class S>
auto& SwitchOf(S& s, std::string_view key) {
    // Any key but "music" lands on sfx, so a new entry in kSwitches needs its own branch here;
    // TextOf falls through to privacyUrl in the same way.
    return key == "music" ? s.music : s.sfx;
}

template <class S>
auto& TextOf(S& s, std::string_view key) {
    if (key == "analytics_url") return s.analyticsUrl;
    if (key == "analytics_key") return s.analyticsKey;
    return s.privacyUrl;
}

// Reads what this version knows; any other key is kept for later versions, not an error.
bool Parse(const std::string& text, SettingsFile& out, std::string& why) {
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    for (const char* key : kSwitches) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_boolean()) {
            why = std::string("\"") + key + "\" is not true or false";
            return false;
        }
        SwitchOf(out, key) = it->get<bool>();
        // Erased so that others keeps only unknown keys: {"music": false, "theme": "dark"} leaves
        // {"theme":"dark"}.
        j.erase(it);
    }
    for (const char* key : kTexts) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_string()) {
            why = std::string("\"") + key + "\" is not a text";
            return false;
        }
        TextOf(out, key) = it->get<std::string>();
        j.erase(it);
    }
    out.others = j.dump();
    return true;
}

}  // namespace

SettingsFile SettingsFile::Load(const std::string& dir) {
    SettingsFile s;
    const std::string path = eng::JoinPath(dir, kFileName);
    if (!eng::Exists(path)) return s;
    std::string text, why;
    if (!eng::ReadWholeFile(path, text, kMaxFileBytes)) {
        why = "cannot be read or is larger than 64 KiB";
    } else if (Parse(text, s, why)) {
        // A key written in by hand may sit in a file others can read: keep it to its owner.
        struct stat st {};
        // 077 selects the permission bits of group and others: 0644 gives 044 and is tightened,
        // 0600 gives 0 and is left alone.
        if (!s.analyticsKey.empty() && ::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0 &&
            ::chmod(path.c_str(), 0600) == 0)
            eng::Log::Info("settings: " + path + " holds a key; it is now readable by its owner only");
        return s;
    }
    // Parse may have filled some fields before it met the bad one, so start again from the
    // defaults.
    s = SettingsFile{};
    std::string moveError;
    std::string kept = eng::MoveAside(path, ".damaged", &moveError);
    eng::Log::Error(
        "settings: " + path + " " + why + "; using the defaults" +
        (kept.empty() ? " (could not keep it aside: " + moveError + ")" : ", the file is kept as " + kept));
    return s;
}

bool SettingsFile::Save(const std::string& dir) const {
    nlohmann::json j = nlohmann::json::parse(others, nullptr, false);
    if (!j.is_object()) j = nlohmann::json::object();
    for (const char* key : kSwitches) j[key] = SwitchOf(*this, key);
    // An empty text is left out of the file, and the next Load then keeps the default for it.
    for (const char* key : kTexts)
        if (!TextOf(*this, key).empty()) j[key] = TextOf(*this, key);
    std::string error;
    eng::PosixAtomicFileWriter writer;
    writer.SetMode(0600);
    const std::string text = j.dump(1) + "\n";
    if (eng::EnsureDirectory(dir, &error)) writer.Bind(eng::JoinPath(dir, kFileName), text.size());
    // An error from EnsureDirectory ends the condition before Replace, so a writer without a path
    // is not used.
    if (!error.empty() || !writer.Replace(text, &error)) {
        eng::Log::Error("settings: cannot be saved in " + dir + ": " + error);
        return false;
    }
    return true;
}

}  // namespace game
