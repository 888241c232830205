#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectLoader.h"
#include "engine/input/Input.h"
#include "engine/platform/FileSystem.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
#include "game/core/GameEvent.h"
#include "game/core/GameEventListener.h"
#include "game/core/GameStats.h"
#include "game/player/Autopilot.h"
#include "game/player/PlayerMovement.h"
#include "game/player/RunStarter.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/RunBanker.h"
#include "game/progress/SaveCodec.h"
#include "game/progress/SaveData.h"
#include "game/progress/SaveDataJson.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenery/CameraHelper.h"
#include "game/spawning/PoolManager.h"
#include "game/spawning/SpawningManager.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;
using namespace game;

namespace {

const fs::path kAssets = fs::path(RUNNER_SOURCE_DIR) / "assets";

// The shipped game scene saving into a scratch folder, at 60 frames per second, started by the
// game's own run starter and restarted by the autopilot's taps, as in an autoplayed session.
struct ProgressRun {
    eng::Rng savedRandom = eng::Random::Shared();
    eng::AssetDatabase assets;
    eng::Scene scene;
    eng::FrameLoop loop{scene};
    GameStats* stats = nullptr;
    PersistentStats* persistent = nullptr;
    SaveDataManager* save = nullptr;
    int starts = 0, deaths = 0, restarts = 0;

    explicit ProgressRun(const std::string& dataDir) {
        eng::Time::Reset();
        eng::Input::Reset();
        eng::Random::Seed(11);  // the shared generator is put back afterwards
        eng::Screen::SetSize(1920, 1080);
        CameraHelper::ClearCache();
        SaveDataManager::SetDirectory(dataDir);
        RunStarter::autoStart = true;
        eng::LogCapture quiet;
        eng::ProjectLoader::LoadAssets(kAssets, assets);
        assets.EnableAll();
        eng::ProjectLoader::LoadScene(kAssets / "scenes" / "game.json", scene, assets);
        stats = assets.Find<GameStats>("GameStats");
        persistent = assets.Find<PersistentStats>("PersistentStats");
        save = scene.FindObjectOfType<SaveDataManager>();
        Count(EventConstants::START_CLICK_EVENT_NAME, starts);
        Count(EventConstants::DEATH_EVENT_NAME, deaths);
        Count(EventConstants::RESTART_CLICK_EVENT_NAME, restarts);
    }
    ~ProgressRun() {
        RunStarter::autoStart = false;
        SaveDataManager::SetDirectory("");
        eng::Input::Reset();
        CameraHelper::ClearCache();
        eng::Time::Reset();
        eng::Random::Shared() = savedRandom;
    }
    void Count(const char* eventName, int& counter) {
        auto probe = std::make_unique<eng::GameObject>(std::string("Probe ") + eventName);
        auto* l = probe->AddComponent<GameEventListener>();
        l->Event = events()->GetGameEvent(eventName);
        l->Response.Add([&counter] { ++counter; });
        scene.Add(std::move(probe));
    }
    EventManager* events() { return assets.Find<EventManager>("EventManager"); }
    eng::GameObject* player() {
        auto* p = scene.FindObjectOfType<PlayerMovement>();
        return p ? p->gameObject() : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Tick(1.0f / 60.0f);
    }
    template <class F>
    bool RunUntil(float seconds, F done) {
        float end = eng::Time::time() + seconds;
        while (eng::Time::time() < end) {
            loop.Tick(1.0f / 60.0f);
            if (done()) return true;
        }
        return false;
    }
    // The course's pools of coins and of pickups.
    bool CourseHasPool(PoolFlag kind) {
        auto* spawner = scene.FindObjectOfType<SpawningManager>();
        PoolManager* pools = spawner ? spawner->GetPoolManager() : nullptr;
        return pools && pools->GetPool(kind);
    }
    // A column of coins right in front of the character, across its height: it runs through at least one
    // whatever the course places.
    void PlaceCoinsAhead() {
        auto* column = assets.Find<eng::Template>("CoinColumn");
        ASSERT_NE(column, nullptr);
        eng::GameObject* copy = column->Instantiate(scene);
        ASSERT_NE(copy, nullptr);
        eng::Vec3 p = player()->transform().position();
        copy->transform().SetPosition({p.x + 1.5f, p.y, 0});
    }
    // Plays the next run: waits for its start, runs through a column of coins and then the course, up to
    // the death (the course's, or a forced one through the same shared kill the hazards use) and the
    // frame that writes the save. Returns the run's coins.
    int PlayRunToDeath() {
        const int run = deaths + 1;
        EXPECT_TRUE(RunUntil(5.0f, [&] { return starts >= run; })) << "run " << run << " never started";
        Frames(30);
        PlaceCoinsAhead();
        RunUntil(30.0f, [&] { return stats->IsDead(); });
        if (!stats->IsDead()) stats->TryKill();
        EXPECT_TRUE(RunUntil(6.0f, [&] { return deaths >= run; })) << "run " << run << " never ended";
        Frames(1);
        return stats->GetCoins();
    }
};

// The record as it stands in the file.
SaveData ReadSaveFile(const std::string& dir) {
    SaveData out;
    std::string file, text, why;
    EXPECT_TRUE(eng::ReadWholeFile(eng::JoinPath(dir, SaveDataManager::kFileName), file, 1 << 20));
    EXPECT_TRUE(SaveCodec::Decode(file, text, &why)) << why;
    EXPECT_TRUE(SaveDataJson::Read(text, out, &why)) << why;
    return out;
}

}  // namespace

TEST(ProgressScene, ARunsCoinsReachTheSaveFileAndAFreshLoadShowsThem) {
    testsupport::ScratchDir dir;
    int coins = 0, score = 0, distance = 0;
    {
        ProgressRun run(dir.path());
        ASSERT_NE(run.save, nullptr);
        ASSERT_NE(run.player(), nullptr);
        ASSERT_NE(Autopilot::Attach(run.scene), nullptr);
        EXPECT_EQ(run.persistent->GetTotalCoins(), 0);  // a first start: no file yet
        EXPECT_FALSE(eng::Exists(run.save->SaveDataPath()));
        EXPECT_TRUE(run.CourseHasPool(PoolFlag::COLLECTIBLE));
        EXPECT_TRUE(run.CourseHasPool(PoolFlag::POWERUP));

        coins = run.PlayRunToDeath();
        ASSERT_EQ(run.deaths, 1);
        EXPECT_GT(coins, 0);
        score = run.stats->CalculateScore();
        distance = run.stats->GetDistance();
        EXPECT_EQ(run.persistent->GetTotalCoins(), coins);
        EXPECT_FALSE(run.save->IsSavePending());
    }
    ASSERT_TRUE(eng::Exists(eng::JoinPath(dir.path().string(), SaveDataManager::kFileName)));
    SaveData file = ReadSaveFile(dir.path());
    EXPECT_EQ(file.Coins, coins);
    EXPECT_EQ(file.MostCoinsOneRun, coins);
    EXPECT_EQ(file.BestDistance, distance);
    EXPECT_EQ(file.totalDeaths, 1);
    ASSERT_TRUE(file.HighScores.has_value());
    EXPECT_EQ(*file.HighScores, (std::vector<int32_t>{score, 0, 0}));

    // A new start from the same folder: the balance is back before anything is played.
    ProgressRun again(dir.path());
    again.Frames(1);
    EXPECT_EQ(again.persistent->GetTotalCoins(), coins);
    EXPECT_EQ(again.persistent->GetBestDistance(), distance);
    EXPECT_EQ(again.save->Current().totalDeaths, 1);
}

TEST(ProgressScene, ARestartStartsACleanRunWhoseCoinsAddToTheBalance) {
    testsupport::ScratchDir dir;
    ProgressRun run(dir.path());
    ASSERT_NE(run.save, nullptr);
    Autopilot::Attach(run.scene);
    int first = run.PlayRunToDeath();
    ASSERT_GT(first, 0);

    // The game restarts by itself a little after the death.
    ASSERT_TRUE(run.RunUntil(5.0f, [&] { return run.restarts == 1; }));
    EXPECT_FALSE(run.stats->IsDead());
    EXPECT_EQ(run.stats->GetCoins(), 0);
    EXPECT_EQ(run.stats->GetDeathCount(), 0);
    EXPECT_EQ(run.save->Current().totalRestarts, 1);

    int second = run.PlayRunToDeath();
    ASSERT_EQ(run.deaths, 2);
    ASSERT_GT(second, 0);
    // Each run's coins counted once: the balance is their sum, in memory and in the file.
    EXPECT_EQ(run.persistent->GetTotalCoins(), first + second);
    SaveData file = ReadSaveFile(dir.path());
    EXPECT_EQ(file.Coins, first + second);
    EXPECT_EQ(file.totalDeaths, 2);
    EXPECT_EQ(file.totalRestarts, 1);
    EXPECT_EQ(file.MostCoinsOneRun, std::max(first, second));
    EXPECT_EQ(file.totalCoinsCollected, first + second);
}

TEST(ProgressScene, QuittingMidRunBanksItsCoinsOnceAndCountsNoDeath) {
    testsupport::ScratchDir dir;
    ProgressRun run(dir.path());
    auto* banker = run.scene.FindObjectOfType<RunBanker>();
    ASSERT_NE(banker, nullptr);
    Autopilot::Attach(run.scene);
    ASSERT_TRUE(run.RunUntil(5.0f, [&] { return run.starts == 1; }));
    run.Frames(30);
    run.PlaceCoinsAhead();
    ASSERT_TRUE(run.RunUntil(3.0f, [&] { return run.stats->GetCoins() > 0; }));
    ASSERT_FALSE(run.stats->IsDead());
    const int coins = run.stats->GetCoins();

    run.scene.ApplicationQuit();
    EXPECT_EQ(run.deaths, 0) << "a quit is not a death";
    EXPECT_EQ(run.stats->GetSessionDeaths(), 0);
    EXPECT_EQ(run.persistent->GetTotalCoins(), coins);
    SaveData file = ReadSaveFile(dir.path());
    EXPECT_EQ(file.Coins, coins);
    EXPECT_EQ(file.MostCoinsOneRun, coins);
    EXPECT_EQ(file.totalDeaths, 0);

    // Whatever else ends the same run later banks nothing more.
    EXPECT_FALSE(banker->BankRun());
    run.scene.ApplicationQuit();
    EXPECT_EQ(run.persistent->GetTotalCoins(), coins);
}

TEST(ProgressScene, ADeathBanksTheRunSoALaterBankAddsNothing) {
    testsupport::ScratchDir dir;
    ProgressRun run(dir.path());
    Autopilot::Attach(run.scene);
    const int coins = run.PlayRunToDeath();
    auto* banker = run.scene.FindObjectOfType<RunBanker>();
    ASSERT_NE(banker, nullptr);
    EXPECT_FALSE(banker->BankRun());
    run.scene.ApplicationQuit();
    EXPECT_EQ(run.persistent->GetTotalCoins(), coins);
    EXPECT_EQ(ReadSaveFile(dir.path()).totalDeaths, 1);
}
