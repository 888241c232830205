// Drawing a frame of the run with the art: the shipped game scene with the autopilot steering, drawn at a
// phone's 1920 x 1080 with the atlases the build made, off-screen (the software renderer of headless
// runs) and in a window (the window's own renderer, presented; skipped without a display). Reports the
// time per frame (update and drawing), the textures made during the measured frames (none is the
// point: every picture is an atlas page or a shape made once), the atlas pages and their memory.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/AllocReport.h"
#include "bench/ShippedScene.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectLoader.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/core/EventManager.h"
#include "game/core/GameStats.h"
#include "game/player/Autopilot.h"
#include "game/scenery/CameraHelper.h"

namespace {

void DrawRunFrames(benchmark::State& state, bool inWindow) {
    namespace fs = std::filesystem;
    const fs::path atlasDir = RUNNER_BUILD_ATLAS_DIR;
    if (!fs::exists(atlasDir / "actors.json")) {
        state.SkipWithError("no atlases in the build folder (build the 'atlases' target)");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) SDL_ClearError();
    {
        eng::AssetDatabase assets;
        eng::Scene scene;
        if (!LoadShippedScene(state, assets, scene)) return;
        auto* stats = assets.Find<game::GameStats>("GameStats");
        auto* events = assets.Find<game::EventManager>("EventManager");
        eng::Renderer& renderer = scene.Service<eng::Renderer>();
        eng::Window window;
        if (inWindow && (!window.Open("Runner bench", 1920, 1080) || !renderer.AttachWindow(window))) {
            state.SkipWithError("no display to open a window on");
            return;
        }
        if (!stats || !events || !game::Autopilot::Attach(scene) ||
            (!inWindow && !renderer.UseOffscreen(1920, 1080))) {
            state.SkipWithError("the game scene lacks the character or the run statistics, or no picture");
            return;
        }
        renderer.SetAtlasDir(atlasDir);
        renderer.PrepareLooks(assets);
        eng::FrameLoop loop(scene);
        events->RaiseGameEvent("StartClickEvent");
        auto frame = [&] {
            stats->SetInvincibility(true);
            loop.Tick(1.0f / 60.0f);
            if (inWindow) renderer.Present();
        };
        // The course is running, every pool has been used and every picture has been drawn once (the
        // software drawing is slow: only the last second of the warm-up draws).
        renderer.SetEnabled(false);
        for (int i = 0; i < 60 * 19; ++i) frame();
        renderer.SetEnabled(true);
        for (int i = 0; i < 60; ++i) frame();
        const int madeBefore = renderer.texturesCreated();
        {
            AllocReport allocs(state);
            for (auto _ : state) frame();
        }
        state.SetItemsProcessed(state.iterations());
        state.counters["textures_made"] = renderer.texturesCreated() - madeBefore;
        state.counters["atlas_pages"] = renderer.atlases().textureCount();
        state.counters["atlas_MiB"] =
            static_cast<double>(renderer.atlases().textureBytes()) / (1024.0 * 1024.0);
        state.counters["density"] = renderer.density();
    }
    eng::Time::Reset();
    game::CameraHelper::ClearCache();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
void BM_DrawRunFrameWithArt(benchmark::State& state) {
    DrawRunFrames(state, false);
}
BENCHMARK(BM_DrawRunFrameWithArt)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_DrawRunFrameWithArtInAWindow(benchmark::State& state) {
    DrawRunFrames(state, true);
}
BENCHMARK(BM_DrawRunFrameWithArtInAWindow)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
