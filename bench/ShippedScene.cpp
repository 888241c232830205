/*
 * Sets up the shipped game for benchmarks in two ways, both putting engine globals in a known
 * state before loading assets from the source tree. One goes on to load the game scene and reports
 * a failed load as a skipped benchmark; the other installs the game and readies an off-screen
 * renderer, leaving the scene data to its caller. Both fill a database and a scene that the caller
 * owns.
 */
#include "bench/ShippedScene.h"

#include <exception>
#include <filesystem>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectLoader.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/render/Renderer.h"
#include "game/install/GameInstall.h"
#include "game/scenery/CameraHelper.h"

bool LoadShippedScene(benchmark::State& state, eng::AssetDatabase& assets, eng::Scene& scene, int width,
                      int height) {
    const std::filesystem::path assetsDir = std::filesystem::path(RUNNER_SOURCE_DIR) / "assets";
    eng::Log::SetQuiet(true);
    eng::Time::Reset();
    eng::Input::Reset();
    eng::Random::Seed(1);
    eng::Screen::SetSize(width, height);
    game::CameraHelper::ClearCache();
    try {
        eng::ProjectLoader::LoadAssets(assetsDir, assets);
        assets.EnableAll();
        scene.Service<eng::InputService>();
        eng::ProjectLoader::LoadScene(assetsDir / "scenes" / "game.json", scene, assets);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return false;
    }
    return true;
}

// Nothing is caught here, so a failed asset load reaches the caller as an exception; false stands
// only for a failed off-screen target.
bool PrepareDrawnGame(const std::filesystem::path& dataDir, eng::AssetDatabase& assets, eng::Scene& scene) {
    eng::Log::SetQuiet(true);
    eng::Time::Reset();
    eng::Screen::SetSize(1920, 1080);
    eng::Random::Seed(3);
    game::GameSettings settings;
    settings.dataDir = dataDir.string();
    (void)game::Install(settings);
    const std::filesystem::path assetsDir = std::filesystem::path(RUNNER_SOURCE_DIR) / "assets";
    eng::ProjectLoader::LoadAssets(assetsDir, assets);
    assets.EnableAll();
    eng::Renderer& renderer = scene.Service<eng::Renderer>();
    renderer.SetAssetsDir(assetsDir.string());
    renderer.SetAtlasDir(RUNNER_BUILD_ATLAS_DIR);
    if (!renderer.UseOffscreen(1920, 1080)) return false;
    renderer.SetEnabled(true);
    return true;
}
