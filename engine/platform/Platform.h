#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// What the app needs from the device: where its data lives, its version, the clock and the browser.
class Platform {
public:
    static constexpr const char* kDataDirEnv = "RUNNER_DATA_DIR";

    // Chooses the persistent data directory (the `--data-dir` value, else $RUNNER_DATA_DIR, else SDL's
    // preference path for "studio"/"runner"), creates it and checks that a file can be written there.
    // False, with one line in `error`, when it cannot be made or written; the choice is kept either way.
    static bool InitDataDir(std::string_view flagDir, std::string& error);
    // The chosen directory. Chosen on first use from the environment if InitDataDir was not called
    // (a failure then goes to the log once).
    static const std::filesystem::path& DataDir();

    // The precedence alone: flag, then the environment value, then the preference path (asked only
    // when needed; empty if there is none).
    static std::filesystem::path ChooseDataDir(std::string_view flagDir, const char* envDir,
                                               const std::function<std::filesystem::path()>& prefPath);
    // Creates `dir` with its parents and writes and removes a probe file. False with one line on failure.
    static bool PrepareDataDir(const std::filesystem::path& dir, std::string& error);
    // SDL's preference path for this app, or empty (with the reason in the log) if it has none.
    static std::filesystem::path PreferencePath();

    // "0.1.0": the project version the build was made from.
    static const char* VersionText();
    // The local date and time, "YYYY-MM-DD HH:MM:SS".
    static std::string LocalTime();
    // Opens the address in the system browser. False (and a log line) on failure.
    static bool OpenUrl(std::string_view url);
};

}  // namespace eng
