// The shop in the shipped game: making a row from its template and filling it from its item (what opening
// the shop the first time does for each item), refreshing every row and the balance as a purchase does, and
// a frame of the open shop with all its rows laid out and drawn off-screen. Reports time and allocations:
// making rows may allocate; a steady frame of the open shop must not.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/AllocReport.h"
#include "bench/ShippedScene.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectLoader.h"
#include "engine/data/Template.h"
#include "engine/render/Renderer.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/menus/Shop.h"
#include "game/menus/ShopElement.h"

namespace {

namespace fs = std::filesystem;

// The shipped game drawn off-screen, its shop opened from the title and slid in.
struct OpenShop {
    fs::path data = fs::temp_directory_path() / ("runner-shop-bench-" + std::to_string(getpid()));
    eng::LogCapture quiet;
    eng::AssetDatabase assets;
    std::unique_ptr<eng::Scene> scene = std::make_unique<eng::Scene>();
    std::unique_ptr<eng::FrameLoop> loop;
    game::Shop* shop = nullptr;
    bool ok = false;

    OpenShop() {
        if (!PrepareDrawnGame(data, assets, *scene)) return;
        eng::ProjectLoader::LoadScene(fs::path(RUNNER_SOURCE_DIR) / "assets/scenes/game.json", *scene,
                                      assets);
        loop = std::make_unique<eng::FrameLoop>(*scene);
        Frames(2);
        shop = scene->FindObjectOfType<game::Shop>(true);
        if (!shop) return;
        assets.Find<game::EventManager>("EventManager")
            ->RaiseGameEvent(game::EventConstants::SHOP_OPEN_EVENT_NAME);
        shop->ToggleShop();
        Frames(120);
        ok = shop->IsOpen() && !shop->rows().empty();
    }
    ~OpenShop() {
        loop.reset();
        scene.reset();
        eng::Time::Reset();
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop->Tick(1.0f / 60.0f);
    }
};

void BM_ShopRowMadeFromItsTemplateAndFilled(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no SDL video");
    {
        OpenShop s;
        if (!s.ok) return state.SkipWithError("the shop did not open");
        game::ItemData* item = s.shop->rows().front()->item();
        s.scene->Service<eng::Renderer>().SetEnabled(
            false);  // the frames that clear the copies away draw nothing
        AllocReport allocs(state);
        int made = 0;
        for (auto _ : state) {
            eng::GameObject* copy =
                s.shop->ShopElementTemplate->Instantiate(*s.scene, s.shop->ShopElementHolder.Get());
            copy->GetComponent<game::ShopElement>()->Initialize(item);
            s.scene->Destroy(copy);  // gone at the end of the next frame
            if (++made % 64 == 0) {
                state.PauseTiming();
                s.Frames(1);
                state.ResumeTiming();
            }
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_ShopRowMadeFromItsTemplateAndFilled)->Unit(benchmark::kMicrosecond);

void BM_ShopRowsAndBalanceRefreshed(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no SDL video");
    {
        OpenShop s;
        if (!s.ok) return state.SkipWithError("the shop did not open");
        AllocReport allocs(state);
        for (auto _ : state) {
            for (game::ShopElement* row : s.shop->rows()) row->UpdateUI();
            s.shop->UpdateCoinText();
        }
        state.counters["rows"] = static_cast<double>(s.shop->rows().size());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_ShopRowsAndBalanceRefreshed)->Unit(benchmark::kMicrosecond);

void BM_OpenShopFrame(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError("no SDL video");
    {
        OpenShop s;
        if (!s.ok) return state.SkipWithError("the shop did not open");
        s.Frames(120);  // every glyph and texture made once
        AllocReport allocs(state);
        for (auto _ : state) s.Frames(1);
        state.counters["rows"] = static_cast<double>(s.shop->rows().size());
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_OpenShopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
