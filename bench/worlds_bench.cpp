// The worlds' scenery. A frame of four parallax layers and the collapsing floor, each three tiles, the
// camera running at the character's top speed (update only: the layers' own cost). And a frame of the
// shipped game in a later world drawn off-screen at 2560 x 1440 with the atlases (software renderer):
// the sky, the world's layers and floor, the course and the interface.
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
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/EventManager.h"
#include "game/core/GameStats.h"
#include "game/player/Autopilot.h"
#include "game/scenery/CameraHelper.h"
#include "game/scenery/FlooringParallaxController.h"
#include "game/scenery/WorldManager.h"

namespace {

// Used both as the spacing in AddTiles and as each controller's BackgroundSize; the two must
// agree, or the controllers would work with a width the tiles don't have.
constexpr float kTile = 20.2f;

// Lays three tiles side by side with the middle one on the layer's own origin: t = 0, 1, 2 gives
// local x of -20.2, 0 and 20.2.
void AddTiles(eng::Scene& scene, eng::GameObject* layer, eng::Sprite* sprite) {
    for (int t = 0; t < 3; ++t) {
        eng::GameObject* tile = scene.CreateObject("Tile", layer);
        tile->transform().SetLocalPosition({kTile * static_cast<float>(t - 1), 0, 0});
        tile->AddComponent<eng::SpriteRenderer>()->sprite = sprite;
    }
}

void BM_ParallaxLayersAndFloorFrame(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    eng::Time::Reset();
    {
        // Declared before the scene and therefore destroyed after it, since the scene's components
        // refer to the sprite and the stats created here.
        eng::AssetDatabase assets;
        auto* stats = assets.Create<game::GameStats>("GameStats");
        auto* sprite = assets.Create<eng::Sprite>("Tile");
        eng::Scene scene;
        eng::FrameLoop loop(scene);
        eng::GameObject* camera = scene.CreateObject("Camera");
        for (int i = 0; i < 4; ++i) {
            eng::GameObject* layer = scene.CreateObject("Layer");
            auto* p = layer->AddComponent<game::ParallaxController>();
            p->BackgroundSize = kTile;
            // The four layers get 0.5, 0.6, 0.7 and 0.8, so no two of them move alike.
            p->ParallaxSpeed = 0.5f + 0.1f * static_cast<float>(i);
            p->CanParallaxToCam = true;
            p->CameraTransform = camera;
            p->BackgroundSprites = {sprite};
            AddTiles(scene, layer, sprite);
        }
        eng::GameObject* rig = scene.CreateObject("FloorRig");
        eng::GameObject* floor = scene.CreateObject("Floor", rig);
        auto* f = floor->AddComponent<game::FlooringParallaxController>();
        f->BackgroundSize = kTile;
        f->ExcludeFromYPos = true;
        f->CanParallaxToCam = true;
        f->CameraTransform = camera;
        f->stats = stats;
        f->SetCanCollapsedState(true);
        AddTiles(scene, floor, sprite);
        float x = 0;
        auto frame = [&] {
            // 14 units a second is about 0.233 units a frame, so the camera crosses one tile width
            // in about 87 frames. It is moved before the tick, so the controllers work with this
            // frame's position.
            x += 14.0f / 60.0f;
            camera->transform().SetPosition({x, 0, 0});
            loop.Tick(1.0f / 60.0f);
        };
        // 600 frames take the camera 140 units, nearly seven tile widths, so the tiles have been
        // passed several times before anything is measured.
        for (int i = 0; i < 600; ++i) frame();
        {
            AllocReport allocs(state);
            for (auto _ : state) frame();
        }
        state.SetItemsProcessed(state.iterations());
    }
    eng::Time::Reset();
}
BENCHMARK(BM_ParallaxLayersAndFloorFrame);

// The argument is how many times the world is advanced before the run starts; 0 stays in the first
// one. The game then runs undrawn for a while, draws some frames to warm up, and only then is
// measured.
void BM_DrawWorldFrame2560x1440(benchmark::State& state) {
    namespace fs = std::filesystem;
    const int world = static_cast<int>(state.range(0));
    const fs::path atlasDir = RUNNER_BUILD_ATLAS_DIR;
    if (!fs::exists(atlasDir / "world1.json")) {
        state.SkipWithError("no atlases in the build folder (build the 'atlases' target)");
        return;
    }
    // A failed start of the video subsystem does not end the benchmark by itself; UseOffscreen
    // below decides whether there is a picture to draw into.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) SDL_ClearError();
    {
        eng::AssetDatabase assets;
        eng::Scene scene;
        if (!LoadShippedScene(state, assets, scene, 2560, 1440)) return;
        auto* stats = assets.Find<game::GameStats>("GameStats");
        auto* events = assets.Find<game::EventManager>("EventManager");
        auto* worlds = scene.FindObjectOfType<game::WorldManager>();
        eng::Renderer& renderer = scene.Service<eng::Renderer>();
        if (!stats || !events || !worlds || !game::Autopilot::Attach(scene) ||
            !renderer.UseOffscreen(2560, 1440)) {
            state.SkipWithError("the game scene lacks its parts, or no picture");
            return;
        }
        renderer.SetAtlasDir(atlasDir);
        eng::FrameLoop loop(scene);
        auto frame = [&] {
            // Set again before every tick, so that a hit cannot end the run if something cleared
            // the flag during the frame before.
            stats->SetInvincibility(true);
            loop.Tick(1.0f / 60.0f);
        };
        // Drawing in software at this size is slow, so the frames that only bring the game into
        // its run are ticked with the renderer off.
        renderer.SetEnabled(false);
        frame();
        // With an argument of 2 this runs twice. The "world" counter reports the world the stats
        // hold at the end, so the result can be checked against the argument.
        for (int i = 0; i < world; ++i) worlds->OnWorldChanged();
        events->RaiseGameEvent("StartClickEvent");
        // Ten seconds of game time at 60 frames a second.
        for (int i = 0; i < 60 * 10; ++i) frame();
        renderer.SetEnabled(true);
        // Textures first needed in these 30 drawn frames are made here, outside the measurement.
        // The count is taken after them, so "textures_made" covers the measured frames alone.
        for (int i = 0; i < 30; ++i) frame();
        const int madeBefore = renderer.texturesCreated();
        {
            AllocReport allocs(state);
            for (auto _ : state) frame();
        }
        state.SetItemsProcessed(state.iterations());
        state.counters["world"] = stats->GetCurrentWorld();
        state.counters["textures_made"] = renderer.texturesCreated() - madeBefore;
        state.counters["atlas_MiB"] =
            static_cast<double>(renderer.atlases().textureBytes()) / (1024.0 * 1024.0);
    }
    // Time and the camera cache are reached through static calls and outlive the scene, so they
    // are cleared once it is gone, for whichever benchmark runs next in this process.
    eng::Time::Reset();
    game::CameraHelper::ClearCache();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
// The iteration count is fixed, so both worlds are measured over the same 120 frames, two seconds
// of game time.
BENCHMARK(BM_DrawWorldFrame2560x1440)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
