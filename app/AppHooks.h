#pragma once
// Where the game plugs into the runner program without the program knowing any game rule: the game's
// sources register named plugins from static initialisers, and the runner calls their hooks.
//
//   RUNNER_APP_PLUGIN(autopilot) {
//       app::AppPlugin p{"autopilot"};
//       p.autoplay = [](app::RunContext& run) { Autopilot::Attach(run.scene); return true; };
//       return p;
//   }
//
// Header only, so the test binary (which has no app/ sources) links the game's registrations too.
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Scene;
class AssetDatabase;
class InputService;
class ProgrammaticInputSource;
}  // namespace eng

namespace app {

struct Options;

// What a hook may use: the live game.
struct RunContext {
    eng::Scene& scene;
    eng::AssetDatabase& assets;
    const Options& options;
    eng::InputService& input;
    // Set with --autoplay: the source the autopilot steers through.
    eng::ProgrammaticInputSource* autopilotInput = nullptr;
};

struct AppPlugin {
    std::string name;
    // After the game scene is built, before its first frame.
    std::function<void(RunContext&)> sceneLoaded;
    // --autostart: begins a run at once. False when it could not.
    std::function<bool(RunContext&)> autostart;
    // --autoplay: puts the autopilot in charge. False when it could not.
    std::function<bool(RunContext&)> autoplay;
    // --grant-coins N: adds to the balance. False, with one line in `error`, when it could not.
    std::function<bool(RunContext&, int64_t coins, std::string& error)> grantCoins;
    // The end-of-run summary: fills the fields it knows.
    std::function<void(RunContext&, nlohmann::json& summary)> summary;
    // The app went to the background (true) or came back (false): pending saves belong on disk now.
    std::function<void(RunContext&, bool background)> background;
    // The app is closing (after the scene's quit hooks).
    std::function<void(RunContext&)> quit;
};

class AppPlugins {
public:
    static std::vector<AppPlugin>& All() {
        static std::vector<AppPlugin> plugins;
        return plugins;
    }
    static bool Add(AppPlugin plugin) {
        All().push_back(std::move(plugin));
        return true;
    }
};

}  // namespace app

#define RUNNER_APP_PLUGIN_CAT2(a, b) a##b
#define RUNNER_APP_PLUGIN_CAT(a, b) RUNNER_APP_PLUGIN_CAT2(a, b)
// Defines a function returning an AppPlugin and registers it at start-up.
#define RUNNER_APP_PLUGIN(id)                                                             \
    static ::app::AppPlugin RUNNER_APP_PLUGIN_CAT(runnerAppPlugin_, id)();                \
    [[maybe_unused]] static const bool RUNNER_APP_PLUGIN_CAT(runnerAppPluginAdded_, id) = \
        ::app::AppPlugins::Add(RUNNER_APP_PLUGIN_CAT(runnerAppPlugin_, id)());            \
    static ::app::AppPlugin RUNNER_APP_PLUGIN_CAT(runnerAppPlugin_, id)()
