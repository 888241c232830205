#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/DataAsset.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectLoader.h"
#include "engine/input/Input.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/player/RunStarter.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenery/CameraHelper.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

// The shipped game with an object that scene listeners call destroyed mid-run: the event keeps being
// raised every frame, the calls into the destroyed object are skipped with one line, and the run goes on.
TEST(DestroyedTargetScene, ListenersCallingADestroyedObjectAreSkippedWithOneLine) {
    const fs::path assetsDir = fs::path(RUNNER_SOURCE_DIR) / "assets";
    testsupport::ScratchDir data;
    eng::Rng savedRandom = eng::Random::Shared();
    eng::Time::Reset();
    eng::Input::Reset();
    eng::Random::Seed(5);
    eng::Screen::SetSize(1920, 1080);
    game::CameraHelper::ClearCache();
    game::SaveDataManager::SetDirectory(data.path().string());
    game::RunStarter::autoStart = true;
    {
        eng::AssetDatabase assets;
        eng::Scene scene;
        eng::FrameLoop loop{scene};
        {
            eng::LogCapture quiet;
            eng::ProjectLoader::LoadAssets(assetsDir, assets);
            assets.EnableAll();
            eng::ProjectLoader::LoadScene(assetsDir / "scenes" / "game.json", scene, assets);
        }
        auto* events = assets.Find<game::EventManager>("EventManager");
        game::GameEvent* spawned = events->GetGameEvent(game::EventConstants::PROJECTILE_SPAWN_EVENT_NAME);
        ASSERT_NE(spawned, nullptr);
        eng::GameObject* popups = scene.Find("/Course/Popups");
        ASSERT_NE(popups, nullptr);

        eng::LogCapture log;
        for (int i = 0; i < 30; ++i) loop.Tick(1.0f / 60.0f);
        scene.Destroy(popups);
        for (int i = 0; i < 120; ++i) {
            spawned->Raise();
            loop.Tick(1.0f / 60.0f);
        }
        EXPECT_EQ(
            log.Count("ERROR: call PopupManager.TryEnablingPopup on /Course/Popups#PopupManager skipped: "
                      "its target was destroyed"),
            1);
        EXPECT_EQ(log.Count("was destroyed"), 1);
        EXPECT_GT(eng::Time::time(), 2.4f);  // the run went on
        assets.DisableAll();
    }
    game::RunStarter::autoStart = false;
    game::SaveDataManager::SetDirectory("");
    eng::Input::Reset();
    game::CameraHelper::ClearCache();
    eng::Time::Reset();
    eng::Random::Shared() = savedRandom;
}
