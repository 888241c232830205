#pragma once
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "game/install/GameSettings.h"

namespace eng {
class Scene;
class AssetDatabase;
class InputService;
class ProgrammaticInputSource;
}  // namespace eng

namespace game {

// What a plugin may use: the live game.
struct GameContext {
    eng::Scene& scene;
    eng::AssetDatabase& assets;
    eng::InputService& input;
    const GameSettings& settings;
    // With autoplay: the source the autopilot steers through.
    eng::ProgrammaticInputSource* autopilotInput = nullptr;
};

// One part of the game's answers to the program's steps. Every hook is optional.
struct GamePlugin {
    std::string name;
    // The game scene exists but its data is not loaded yet: its servers can be set up.
    std::function<void(GameContext&)> sceneCreated;
    // After the game scene is built, before its first frame.
    std::function<void(GameContext&)> sceneLoaded;
    // Autostart: begins a run at once. False when it could not.
    std::function<bool(GameContext&)> autostart;
    // Autoplay: puts the autopilot in charge. False when it could not.
    std::function<bool(GameContext&)> autoplay;
    // Adds coins to the balance. False, with one line in `error`, when it could not.
    std::function<bool(GameContext&, int64_t coins, std::string& error)> grantCoins;
    // After the scene is built: false, with one precise line in `error`, refuses the game's data.
    std::function<bool(GameContext&, std::string& error)> checkScene;
    // Puts the first run in world `world`. False, with one line in `error`, when there is no such world.
    std::function<bool(GameContext&, int world, std::string& error)> startWorld;
    // The atlases whose pictures the start of the session does not show (a run in world `world`
    // follows): their pages are not made at start-up but readied when they are about to show.
    std::function<void(GameContext&, int world, std::vector<std::string>& atlases)> laterArt;
    // Presses a shop item's action button once, as a tap would. False, with one line in `error`, when
    // there is no such item or the shop refuses the press.
    std::function<bool(GameContext&, const std::string& item, std::string& error)> buy;
    // The end-of-session summary: fills the fields it knows.
    std::function<void(GameContext&, nlohmann::json& summary)> summary;
    // The app went to the background (true) or came back (false): pending saves belong on disk now.
    std::function<void(GameContext&, bool background)> background;
    // The app is closing (after the scene's quit hooks).
    std::function<void(GameContext&)> quit;
};

}  // namespace game
