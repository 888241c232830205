// Loading the shipped data: every asset and template, then the game scene (when it exists).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/AssetDatabase.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/ProjectLoader.h"

namespace {

// RUNNER_SOURCE_DIR has to be a string literal, as it is joined to the next one at compile time.
const std::filesystem::path kAssets = RUNNER_SOURCE_DIR "/assets";

void BM_LoadAssets(benchmark::State& state) {
    if (!std::filesystem::is_directory(kAssets)) {
        state.SkipWithError("no assets folder");
        return;
    }
    eng::LogCapture quiet;
    for (auto _ : state) {
        // A fresh database each pass, so no load finds the assets of the one before; destroying it
        // falls inside the timed loop too.
        eng::AssetDatabase assets;
        try {
            eng::ProjectLoader::LoadAssets(kAssets, assets);
        } catch (const eng::DataError& e) {
            state.SkipWithError(e.what());
            return;
        }
        benchmark::DoNotOptimize(assets.size());
    }
}
BENCHMARK(BM_LoadAssets)->Unit(benchmark::kMillisecond);

void BM_LoadGameScene(benchmark::State& state) {
    const auto scene = kAssets / "scenes/game.json";
    if (!std::filesystem::is_regular_file(scene)) {
        state.SkipWithError("no assets/scenes/game.json");
        return;
    }
    eng::LogCapture quiet;
    for (auto _ : state) {
        // The assets are loaded again in each pass and timed with the scene, so the scene's own
        // share is roughly this result less that of BM_LoadAssets.
        eng::AssetDatabase assets;
        // Declared after the assets, so it is destroyed first and its objects go before the assets
        // they were loaded with.
        eng::Scene live;
        try {
            eng::ProjectLoader::LoadAssets(kAssets, assets);
            assets.EnableAll();
            eng::ProjectLoader::LoadScene(scene, live, assets);
        } catch (const eng::DataError& e) {
            state.SkipWithError(e.what());
            return;
        }
        benchmark::DoNotOptimize(live.root().childCount());
    }
}
BENCHMARK(BM_LoadGameScene)->Unit(benchmark::kMillisecond);

}  // namespace
