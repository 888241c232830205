#pragma once
#include <benchmark/benchmark.h>

#include <filesystem>

namespace eng {
class AssetDatabase;
class Scene;
}  // namespace eng

// The shipped game scene for a benchmark: the engine's globals in their start state (clocks, input,
// chance seeded 1, the camera cache, a quiet log), the screen `width` x `height`, the assets and the
// game scene loaded. False, with the benchmark skipped, when the data does not load.
bool LoadShippedScene(benchmark::State& state, eng::AssetDatabase& assets, eng::Scene& scene,
                      int width = 1920, int height = 1080);

// The game installed with its save in `dataDir` (chance seeded 3, a 1920 x 1080 screen, a quiet log), the
// shipped assets loaded and `scene` drawing off-screen with the built atlases; which scene data to load is
// the caller's. False when no off-screen picture can be made.
bool PrepareDrawnGame(const std::filesystem::path& dataDir, eng::AssetDatabase& assets, eng::Scene& scene);
