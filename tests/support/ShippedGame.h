#pragma once
// The shipped game for scene tests: the real assets and scene files, a frame loop at 60 frames per
// second, the save in a scratch folder of the test's own, and every global the engine and the game keep
// reset before and put back after (GameGlobals). Every test of the shipped game builds on it, so a new
// global is reset in one place:
//
//     struct MyRun : testsupport::ShippedGame {
//         MyRun() : ShippedGame(7) { LoadScene(); }   // seed 7, scenes/game.json
//     };
//     TEST(MyScene, Plays) { MyRun run; run.Raise("StartClickEvent"); run.Run(2.0f); ... }
#include <cstdint>
#include <filesystem>
#include <functional>

#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/ScratchDir.h"

namespace game {
class EventManager;
}  // namespace game

namespace testsupport {

class ShippedGame {
public:
    static std::filesystem::path AssetsDir();  // the shipped assets folder
    static std::filesystem::path GameScene();  // its game scene

    // Resets the globals, installs the game as the program does and loads the shipped assets. The save
    // goes to `saveTo` (a test that plays two sessions on one save passes its own), else to `dataDir`.
    // The scene has its input service; it is built by LoadScene, so a test may add services or input
    // sources (eng::ProgrammaticInputSource::Install) before it.
    explicit ShippedGame(uint32_t seed = 1, const std::filesystem::path& saveTo = {});
    virtual ~ShippedGame();
    ShippedGame(const ShippedGame&) = delete;
    ShippedGame& operator=(const ShippedGame&) = delete;

    void LoadScene(const std::filesystem::path& file = GameScene());

    static constexpr float kFrame = 1.0f / 60.0f;
    void Frames(int n);
    // Whole frames for `seconds` of game time.
    void Run(double seconds);
    // Frames until `done` holds (true) or `seconds` of game time pass (false).
    bool RunUntil(double seconds, const std::function<bool()>& done);

    game::EventManager* events();
    void Raise(const char* eventName);
    // Calls `response` whenever the channel is raised, through a listener object of the test's own.
    void Listen(const char* eventName, std::function<void()> response);

    GameGlobals globals;  // first: reset before everything else, put back after everything else
    ScratchDir dataDir{"data"};
    const std::filesystem::path saveDir;
    eng::AssetDatabase assets;
    eng::Scene scene;
    eng::FrameLoop loop{scene};
};

}  // namespace testsupport
