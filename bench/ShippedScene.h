#pragma once
#include <benchmark/benchmark.h>

namespace eng {
class AssetDatabase;
class Scene;
}  // namespace eng

// The shipped game scene for a benchmark: the engine's globals in their start state (clocks, input,
// chance seeded 1, the camera cache, a quiet log), the screen `width` x `height`, the assets and the
// game scene loaded. False, with the benchmark skipped, when the data does not load.
bool LoadShippedScene(benchmark::State& state, eng::AssetDatabase& assets, eng::Scene& scene,
                      int width = 1920, int height = 1080);
