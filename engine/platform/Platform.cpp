/*
 * Settles where the program keeps its data and wraps a few SDL and C library services. The product
 * names and the chosen directory are kept once per process in function-local statics. SetProduct
 * has to come before InitDataDir, which reads the name of the environment variable and, through
 * PreferencePath, the names SDL needs; DataDir then hands out the result.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/VersionText.h"

namespace eng {

namespace {

// The one data directory of the process, chosen at start-up, and the names it was chosen by.
std::filesystem::path& ChosenDir() {
    // Built on the first call, so it is ready even for code that runs while other globals are
    // being initialised.
    static std::filesystem::path dir;
    return dir;
}

ProductNames& Names() {
    static ProductNames names;
    return names;
}

}  // namespace

// The first source that is not empty wins, and an environment variable set to "" counts as unset.
// Nothing is tested here: an unusable flag directory does not fall back to the next source but
// fails later in PrepareDataDir. prefPath is a function because SDL_GetPrefPath creates the folder
// it names, which must not happen when another source is used.
std::filesystem::path Platform::ChooseDataDir(std::string_view flagDir, const char* envDir,
                                              const std::function<std::filesystem::path()>& prefPath) {
    if (!flagDir.empty()) return std::filesystem::path(flagDir);
    if (envDir && *envDir) return std::filesystem::path(envDir);
    return prefPath ? prefPath() : std::filesystem::path();
}

void Platform::SetProduct(ProductNames names) {
    Names() = std::move(names);
}

const ProductNames& Platform::Product() {
    return Names();
}

std::filesystem::path Platform::PreferencePath(std::string* why) {
    if (Names().application.empty()) {
        if (why) *why = "the program has not named itself";
        return {};
    }
    char* p = SDL_GetPrefPath(Names().organisation.c_str(), Names().application.c_str());
    if (!p) {
        if (why) *why = SDL_GetError();
        return {};
    }
    // SDL allocated the text, so it is copied before SDL_free gives it back.
    std::filesystem::path out(p);
    SDL_free(p);
    return out;
}

bool Platform::PrepareDataDir(const std::filesystem::path& dir, std::string& error) {
    if (dir.empty()) {
        error = "no data directory: give one with --data-dir DIR";
        if (!Names().dataDirEnv.empty()) error += " or " + Names().dataDirEnv;
        return false;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        error = "cannot create the data directory " + dir.string() + ": " +
                (ec ? ec.message() : std::string("it is not a folder"));
        return false;
    }
    // Creating the folder is not enough: a read-only one fails only at the first save.
    auto probe = dir / ".runner-write-test";
    {
        // The inner block closes the stream before the probe is removed.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "ok";
        // Two bytes would stay in the stream's buffer; flushing sends them to the system, so that
        // a refused write shows in `out`.
        out.flush();
        if (!out) {
            // Saved first, since building the message and removing the probe may change errno.
            int err = errno;
            error = "cannot write in the data directory " + dir.string() + ": " +
                    (err ? std::strerror(err) : "write failed");
            std::filesystem::remove(probe, ec);
            return false;
        }
    }
    std::filesystem::remove(probe, ec);
    return true;
}

bool Platform::InitDataDir(std::string_view flagDir, std::string& error) {
    const std::string& env = Names().dataDirEnv;
    std::string why;
    // Without a variable name getenv is not asked at all, and the null pointer makes ChooseDataDir
    // skip that source.
    auto dir = ChooseDataDir(flagDir, env.empty() ? nullptr : std::getenv(env.c_str()),
                             [&why] { return PreferencePath(&why); });
    ChosenDir() = dir;
    if (PrepareDataDir(dir, error)) return true;
    // `why` is filled only when the preference path was asked for and could not be had, so this
    // adds the reason to the "no data directory" message.
    if (dir.empty() && !why.empty()) error += " (there is no usual place for it: " + why + ")";
    return false;
}

const std::filesystem::path& Platform::DataDir() {
    return ChosenDir();
}

const char* Platform::VersionText() {
    return RUNNER_VERSION_TEXT;
}

std::string Platform::LocalTime() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills our own struct, where localtime would share one between threads.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

bool Platform::OpenUrl(std::string_view url) {
    if (url.empty()) {
        Log::Error("PLATFORM : cannot open an empty address");
        return false;
    }
    // SDL needs a zero-terminated text, which a string_view does not promise.
    std::string u(url);
    if (SDL_OpenURL(u.c_str()) != 0) {
        Log::Error("PLATFORM : cannot open " + u + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
