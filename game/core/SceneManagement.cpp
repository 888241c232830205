/*
 * Runs the loading screen over several frames. Awake seeds the picture generator, which Start then
 * draws from before it launches the load. LoadScene only starts the sequence and returns; the
 * wait, the request to the load service and the bar updates happen in LoadAsync.
 */
#include "game/core/SceneManagement.h"

#include <chrono>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/data/Reflect.h"
#include "engine/data/SceneLoadService.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game {

void SceneManagement::Awake() {
    // The clock value differs from launch to launch, so the picture does too; the cast keeps the
    // low 32 bits, the fastest changing ones.
    pictures.Seed(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

void SceneManagement::Start() {
    if (BackgroundImage) BackgroundImage->sprite = GetRandomBackground();
    LoadScene(GAME_SCENE);
}

eng::Sprite* SceneManagement::GetRandomBackground() {
    if (PotentialBackgrounds.empty()) {
        eng::Log::Error("ERROR : SceneManagement - no backgrounds to choose from");
        return nullptr;
    }
    // An index must stay below the size, so this relies on Range leaving out its upper bound: 3
    // pictures give 0, 1 or 2.
    return PotentialBackgrounds[static_cast<size_t>(
        pictures.Range(0, static_cast<int>(PotentialBackgrounds.size())))];
}

void SceneManagement::LoadScene(int sceneIndex) {
    StartSequence(LoadAsync(sceneIndex));
}

eng::Sequence SceneManagement::LoadAsync(int sceneIndex) {
    co_await eng::WaitSeconds{WAIT_SECONDS};
    auto& loader = gameObject()->scene()->Service<eng::SceneLoadService>();
    // A load that does not start ends the sequence here, before the bar is touched.
    if (!loader.LoadSceneAsync(sceneIndex)) co_return;
    // Until the new scene replaces this one (which ends this sequence with its object).
    for (;;) {
        // Progress of 0.9 already fills the bar, and 0.45 shows as 0.45 / 0.9 = 0.5; the clamp
        // holds anything above at 1.
        const float fill = eng::math::Clamp01(loader.progress() / 0.9f);
        if (LoadingBar) LoadingBar->SetFillAmount(fill);
        char line[48];
        std::snprintf(line, sizeof line, "LOADING : %.2f", fill);
        eng::Log::Info(line);
        co_await eng::NextFrame{};
    }
}

ENG_REFLECT {
    eng::Reflect<SceneManagement>("SceneManagement")
        .Field("LoadingBar", &SceneManagement::LoadingBar)
        .Field("BackgroundImage", &SceneManagement::BackgroundImage)
        .Field("PotentialBackgrounds", &SceneManagement::PotentialBackgrounds)
        .Op("LoadScene", &SceneManagement::LoadScene);
}

}  // namespace game
