#include "game/progress/SettingsFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

namespace game {

namespace {

// Reads the two switches; any other key is kept out of the way of later versions, not an error.
bool Parse(const std::string& text, SettingsFile& out, std::string& why) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    for (const char* key : {"music", "sfx"}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_boolean()) {
            why = std::string("\"") + key + "\" is not true or false";
            return false;
        }
        (std::string_view(key) == "music" ? out.music : out.sfx) = it->get<bool>();
    }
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
        return s;
    }
    s = SettingsFile{};
    std::string moveError;
    std::string kept = eng::MoveAside(path, ".damaged", &moveError);
    eng::Log::Error(
        "settings: " + path + " " + why + "; using the defaults" +
        (kept.empty() ? " (could not keep it aside: " + moveError + ")" : ", the file is kept as " + kept));
    return s;
}

bool SettingsFile::Save(const std::string& dir) const {
    nlohmann::json j = {{"music", music}, {"sfx", sfx}};
    std::string error;
    eng::PosixAtomicFileWriter writer;
    const std::string text = j.dump() + "\n";
    if (eng::EnsureDirectory(dir, &error)) writer.Bind(eng::JoinPath(dir, kFileName), text.size());
    if (!error.empty() || !writer.Replace(text, &error)) {
        eng::Log::Error("settings: cannot be saved in " + dir + ": " + error);
        return false;
    }
    return true;
}

}  // namespace game
