#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/FrameStats.h"
#include "app/Options.h"
#include "engine/platform/DirectoryLock.h"
#include "engine/platform/LogFile.h"
#include "game/install/GameInstall.h"

namespace eng {
class Scene;
class AssetDatabase;
class InputService;
class SdlInputSource;
class ScriptInputSource;
}  // namespace eng

namespace app {

class AppWindow;

// The runner program: loads the game's data and scene, then plays it in a window with real frame
// times, or headless with a fixed 1/60 s frame until --seconds of game time, and prints the summary.
class RunnerApp {
public:
    static constexpr double kHeadlessDelta = 1.0 / 60.0;
    static constexpr const char* kGameScene = "scenes/game.json";
    // Shown while the game scene loads, where the assets have one; the build's scene number 0.
    static constexpr const char* kLoadingScene = "scenes/loading.json";
    // The loading scene's own pictures: nothing shows them once the game scene is live.
    static constexpr const char* kLoadingAtlas = "loading";

    explicit RunnerApp(Options options, std::ostream& out, std::ostream& err);
    ~RunnerApp();
    RunnerApp(const RunnerApp&) = delete;
    RunnerApp& operator=(const RunnerApp&) = delete;

    // Everything, start to end. Returns the process exit code (see ExitCode).
    int Run();

    // What puts the game together once the session's settings are known; the game's own by default.
    using Installer = std::function<std::vector<game::GamePlugin>(const game::GameSettings&)>;
    void SetInstaller(Installer installer) { installer_ = std::move(installer); }

    // Fills fields of the end-of-run summary (distance, coins, ...); called after the plugins' own.
    void SetSummaryProvider(std::function<void(nlohmann::json&)> provider) {
        summaryProvider_ = std::move(provider);
    }

    // After Run: the summary printed, the frames played, and the heap allocations counted over the
    // frames after the first second (only binaries with the counting hook count; see AllocCounter).
    const nlohmann::json& summary() const { return summary_; }
    int64_t frames() const { return frames_; }
    uint64_t steadyFrameAllocations() const { return steadyAllocations_; }
    int64_t steadyFrames() const { return steadyFrames_; }

    std::filesystem::path AssetsDir() const;

private:
    int CheckData();
    int ContactSheet();
    int Prepare();
    int StartAudio();
    int LoadGame();
    int StartPlugins();
    // The loading scene's frames, until the game scene has replaced it (or the window closed).
    int PlayLoading();
    int PlayHeadless();
    int PlayWindowed();
    int Finish();
    void BuildSummary();
    void PrintSummary();
    game::GameContext Context();
    void OnBackground(bool background);
    // True, with the script's line said, once a scripted press could not be made.
    bool ScriptFailed();
    void OpenLog();
    void CloseLog();

    Options o_;
    std::ostream& out_;
    std::ostream& err_;
    eng::DirectoryLock dataLock_;  // the data folder, for the program's life
    eng::LogFile log_;             // runner.log in the data folder, once the folder is ours
    std::unique_ptr<eng::AssetDatabase> assets_;
    std::unique_ptr<eng::Scene> scene_;
    eng::InputService* input_ = nullptr;
    eng::SdlInputSource* sdlInput_ = nullptr;
    eng::ScriptInputSource* scriptInput_ = nullptr;
    std::unique_ptr<eng::ScriptInputSource> pendingScript_;  // joins the input when the game scene is live
    bool loadingScene_ = false;
    eng::ProgrammaticInputSource* autopilotInput_ = nullptr;
    std::unique_ptr<AppWindow> window_;
    bool sdlVideo_ = false;
    std::function<void(nlohmann::json&)> summaryProvider_;
    Installer installer_ = game::Install;
    game::GameSettings settings_;
    std::vector<game::GamePlugin> plugins_;
    nlohmann::json summary_;
    uint32_t seed_ = 0;
    int64_t frames_ = 0;
    FrameStats frameStats_;
    int64_t steadyFrames_ = 0;
    uint64_t steadyAllocations_ = 0;
};

}  // namespace app
