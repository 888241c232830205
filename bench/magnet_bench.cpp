// A frame with 70 magnetised coins: the magnet's circle query marks them and each coin pulls itself along
// its arc towards the character. Reports time and heap allocations per frame.
#include <benchmark/benchmark.h>

#include "bench/AllocReport.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/course/Coin.h"
#include "game/course/Magnetizer.h"
#include "game/player/PlayerMovement.h"
#include "game/progress/MagnetizerPowerupData.h"

namespace {

void BM_SeventyMagnetisedCoins(benchmark::State& state) {
    eng::Log::SetQuiet(true);
    eng::Time::Reset();
    eng::LogCapture quiet;  // the bare character complains about its missing parts
    eng::AssetDatabase assets;
    auto* data = assets.Create<game::MagnetizerPowerupData>("MagnetData");
    data->BaseDurationIncrease = 100000;  // the circle holds for the whole benchmark
    data->BaseRadiusIncrease = 40;
    data->UpgradePowerupStats();
    eng::Scene scene;
    eng::Physics2D::SetGravity(scene, {0, 0});
    eng::GameObject* player = scene.CreateObject("Player");
    player->SetActive(false);
    player->AddComponent<game::PlayerMovement>();
    auto* magnet = player->AddComponent<game::Magnetizer>();
    magnet->powerupData = data;
    magnet->warmUpPercentage = 0;
    magnet->coolDownPercentage = 0;
    player->SetActive(true);
    std::vector<game::Coin*> coins;
    for (int i = 0; i < 70; ++i) {
        eng::GameObject* o = scene.CreateObject("Coin");
        o->SetActive(false);
        o->SetLayer(game::Magnetizer::COIN_LAYER);
        o->transform().SetPosition(
            {5.0f + static_cast<float>(i % 10) * 2.0f, -6.0f + static_cast<float>(i / 10) * 2.0f, 0});
        o->AddComponent<eng::CircleCollider2D>()->isTrigger = true;
        coins.push_back(o->AddComponent<game::Coin>());
    }
    for (auto* c : coins) c->gameObject()->SetActive(true);
    eng::FrameLoop loop(scene);
    magnet->StartMagnitizim();
    // Each frame the coins start again from their places, so every frame pulls all 70 of them.
    auto frame = [&] {
        for (size_t i = 0; i < coins.size(); ++i)
            coins[i]->transform().SetPosition(
                {5.0f + static_cast<float>(i % 10) * 2.0f, -6.0f + static_cast<float>(i / 10) * 2.0f, 0});
        loop.Tick(1.0f / 60.0f);
    };
    for (int i = 0; i < 120; ++i) frame();
    int marked = 0;
    for (auto* c : coins) marked += c->GetMagnet();
    if (marked != 70) {
        state.SkipWithError("not every coin was magnetised");
        return;
    }
    AllocReport allocs(state);
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations() * 70);
    eng::Time::Reset();
}
BENCHMARK(BM_SeventyMagnetisedCoins)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
