#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/ProductNames.h"

namespace eng {

// What the app needs from the device: where its data lives, its version, the clock and the browser.
class Platform {
public:
    // Who the program is, before InitDataDir.
    static void SetProduct(ProductNames names);
    static const ProductNames& Product();

    // Chooses the persistent data directory (the `--data-dir` value, else the product's environment
    // variable, else SDL's preference path for the product), creates it and checks that a file can be
    // written there. False, with one line in `error`, when it cannot be made or written; the choice is
    // kept either way.
    [[nodiscard]] static bool InitDataDir(std::string_view flagDir, std::string& error);
    // The chosen directory; empty until InitDataDir has chosen one.
    static const std::filesystem::path& DataDir();

    // The precedence alone: flag, then the environment value, then the preference path (asked only
    // when needed; empty if there is none).
    static std::filesystem::path ChooseDataDir(std::string_view flagDir, const char* envDir,
                                               const std::function<std::filesystem::path()>& prefPath);
    // Creates `dir` with its parents and writes and removes a probe file. False with one line on failure.
    [[nodiscard]] static bool PrepareDataDir(const std::filesystem::path& dir, std::string& error);
    // SDL's preference path for the product, or empty (with the reason in `why`) if it has none.
    static std::filesystem::path PreferencePath(std::string* why = nullptr);

    // "0.1.0": the project version the build was made from.
    static const char* VersionText();
    // The local date and time, "YYYY-MM-DD HH:MM:SS".
    static std::string LocalTime();
    // Opens the address in the system browser. False (and a log line) on failure.
    static bool OpenUrl(std::string_view url);
};

}  // namespace eng
