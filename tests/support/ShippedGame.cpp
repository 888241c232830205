/*
 * Sets up the real game for a test and steps it frame by frame. Construction installs the game and
 * loads the assets; LoadScene then builds the scene against them, and the loop advances it by
 * kFrame a tick. Raise and Listen both go through the EventManager asset, so a test drives and
 * observes the game on its own channels.
 */
#include "tests/support/ShippedGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectLoader.h"
#include "engine/input/InputService.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/install/GameInstall.h"

namespace testsupport {

std::filesystem::path ShippedGame::AssetsDir() {
    return std::filesystem::path(RUNNER_SOURCE_DIR) / "assets";
}

std::filesystem::path ShippedGame::GameScene() {
    return AssetsDir() / "scenes" / "game.json";
}

// saveDir can fall back on dataDir because dataDir is declared, and so built, before it.
ShippedGame::ShippedGame(uint32_t seed, const std::filesystem::path& saveTo)
    : globals(seed), saveDir(saveTo.empty() ? dataDir.path() : saveTo) {
    game::GameSettings settings;
    settings.seed = seed;
    settings.dataDir = saveDir.string();
    (void)game::Install(settings);  // the plugins answer the program, which a scene test does not run
    eng::LogCapture quiet;
    eng::ProjectLoader::LoadAssets(AssetsDir(), assets);
    assets.EnableAll();
    scene.Service<eng::InputService>();  // as the program makes it, before the scene loads
}

ShippedGame::~ShippedGame() = default;

void ShippedGame::LoadScene(const std::filesystem::path& file) {
    eng::LogCapture quiet;
    eng::ProjectLoader::LoadScene(file, scene, assets);
}

void ShippedGame::Frames(int n) {
    for (int i = 0; i < n; ++i) loop.Tick(kFrame);
}

void ShippedGame::Run(double seconds) {
    // The small margin absorbs rounding in the summed frame times: without it, Run(1) could take a
    // 61st tick when the clock reads just under 1 after 60.
    const auto end = eng::Time::time() + seconds - 1e-4f;
    while (eng::Time::time() < end) loop.Tick(kFrame);
}

// The condition is asked only after a tick, so one that already holds still costs a frame, and
// zero seconds returns false without asking.
bool ShippedGame::RunUntil(double seconds, const std::function<bool()>& done) {
    const auto end = eng::Time::time() + seconds;
    while (eng::Time::time() < end) {
        loop.Tick(kFrame);
        if (done()) return true;
    }
    return false;
}

game::EventManager* ShippedGame::events() {
    return assets.Find<game::EventManager>("EventManager");
}

void ShippedGame::Raise(const char* eventName) {
    game::EventManager* manager = events();
    // A fatal assertion returns from this helper only; the calling test carries on.
    ASSERT_NE(manager, nullptr);
    manager->RaiseGameEvent(eventName);
}

void ShippedGame::Listen(const char* eventName, std::function<void()> response) {
    game::EventManager* manager = events();
    // A missing manager also yields a null channel, so both cases stop at the assertion below,
    // before a probe is made.
    game::GameEvent* channel = manager ? manager->GetGameEvent(eventName) : nullptr;
    ASSERT_NE(channel, nullptr) << eventName;
    auto probe = std::make_unique<eng::GameObject>(std::string("Probe ") + eventName);
    auto* listener = probe->AddComponent<game::GameEventListener>();
    listener->Event = channel;
    listener->Response.Add(std::move(response));
    // The listener is filled in before the scene takes ownership; whatever the response captures
    // must stay valid while the scene can still call it.
    scene.Add(std::move(probe));
}

}  // namespace testsupport
