// The interface: a frame of the shipped screens (without the course and the character) with the whole
// heads-up display and both power-up rings, laid out and drawn off-screen, its counters changing every
// frame; and laying out a canvas of 200 elements when nothing changed, when one panel of it moves and when
// its tree changes. Reports time and heap allocations.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

#include "bench/AllocReport.h"
#include "bench/ShippedScene.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectLoader.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameStats.h"

#include "game/screens/UIDisplayTimers.h"

namespace {

namespace fs = std::filesystem;

void BM_HeadsUpDisplayFrameWithTwoRings(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no SDL video");
        return;
    }
    const fs::path data = fs::temp_directory_path() / ("runner-ui-bench-" + std::to_string(getpid()));
    {
        eng::LogCapture quiet;
        eng::AssetDatabase assets;
        eng::Scene scene;
        if (!PrepareDrawnGame(data, assets, scene)) {
            state.SkipWithError("no off-screen picture");
            return;
        }
        const fs::path assetsDir = fs::path(RUNNER_SOURCE_DIR) / "assets";
        // The shipped scene with the course's moving parts switched off: the screens, the camera and the
        // backdrop still draw, and the counters are driven by hand below.
        eng::ProjectLoader::LoadScene(assetsDir / "scenes/game.json", scene, assets);
        for (const char* part : {"Course", "Player", "Boss", "PowerUps"})
            if (eng::GameObject* o = scene.FindByName(part)) o->SetActive(false);
        eng::FrameLoop loop(scene);
        auto* events = assets.Find<game::EventManager>("EventManager");
        events->RaiseGameEvent(game::EventConstants::START_CLICK_EVENT_NAME);
        for (int i = 0; i < 240; ++i) loop.Tick(1.0f / 60.0f);  // the display slides in
        events->RaiseGameEvent(game::EventConstants::MAGNETISM_START_EVENT_NAME);
        events->RaiseGameEvent(game::EventConstants::BARRIER_START_EVENT_NAME);
        std::vector<game::UIDisplayTimers*> rings;
        scene.FindObjectsOfType(rings);
        for (auto* r : rings) r->SetTimerData(100000);  // both rings stay on for the whole benchmark
        auto* stats = assets.Find<game::GameStats>("GameStats");
        // The counters change every frame, as in a run.
        int frame = 0;
        auto tick = [&] {
            ++frame;
            stats->UpdateDistance(frame % 10000);
            events->RaiseGameEvent(game::EventConstants::DISTANCE_UPDATE_EVENT_NAME);
            if (frame % 7 == 0) {
                stats->UpdateCoins(1);
                events->RaiseGameEvent(game::EventConstants::COIN_COLLECT_EVENT_NAME);
            }
            loop.Tick(1.0f / 60.0f);
        };
        for (int i = 0; i < 600; ++i) tick();  // every glyph and texture made once
        {
            AllocReport allocs(state);
            for (auto _ : state) tick();
        }
        int shown = 0;
        for (auto* r : rings) shown += r->gameObject()->activeInHierarchy();
        state.counters["rings"] = shown;
        eng::Time::Reset();
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_HeadsUpDisplayFrameWithTwoRings)->Unit(benchmark::kMicrosecond);

// 20 panels of 9 labelled boxes each under one canvas: 200 elements with their rectangles. Each frame
// nothing changes (0), one panel moves (1), or a box is shown or hidden, so the tree is walked again (2).
void BM_LayoutTwoHundredElements(benchmark::State& state) {
    const int64_t change = state.range(0);
    eng::Log::SetQuiet(true);
    eng::Screen::SetSize(2340, 1080);
    eng::Scene scene;
    eng::GameObject* root = scene.CreateObject("UI");
    root->AddComponent<eng::Canvas>();
    auto element = [&](const char* name, eng::GameObject* parent, eng::Vec2 anchor) {
        eng::GameObject* o = scene.CreateObject(name, parent);
        auto* r = o->AddComponent<eng::RectTransform>();
        r->SetAnchorMin(anchor);
        r->SetAnchorMax(anchor);
        r->SetSizeDelta({80, 40});
        return o;
    };
    int count = 0;
    eng::GameObject* moving = nullptr;
    eng::GameObject* shown = nullptr;
    for (int p = 0; p < 20; ++p) {
        eng::GameObject* panel = element("Panel", root, {0.05f * static_cast<float>(p), 0.5f});
        if (!moving) moving = panel;
        panel->AddComponent<eng::Image>();
        ++count;
        for (int b = 0; b < 9; ++b, ++count) {
            eng::GameObject* box =
                element("Box", panel, {static_cast<float>(b % 3) / 2, static_cast<float>(b / 3) / 2});
            if (b % 2)
                box->AddComponent<eng::Text>()->SetText("label");
            else
                box->AddComponent<eng::Image>();
            shown = box;
        }
    }
    auto& ui = scene.Service<eng::UiService>();
    ui.Layout();
    {
        AllocReport allocs(state);
        float x = 0;
        for (auto _ : state) {
            if (change == 1) moving->transform().SetLocalPosition({x = x < 100 ? x + 1 : 0, 0, 0});
            if (change == 2) shown->SetActive(!shown->activeSelf());
            ui.Layout();
            benchmark::DoNotOptimize(ui.elements().data());
        }
    }
    state.counters["elements"] = static_cast<double>(ui.elements().size());
    eng::Screen::SetSize(1920, 1080);
}
BENCHMARK(BM_LayoutTwoHundredElements)->Arg(0)->Arg(1)->Arg(2);

}  // namespace
