#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/ProjectLoader.h"
#include "engine/platform/FileSystem.h"
#include "game/core/EventConstants.h"
#include "game/core/EventManager.h"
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
#include "game/spawning/PoolManager.h"
#include "game/spawning/SpawningManager.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/SaveFileReader.h"
#include "tests/support/ShippedGame.h"

namespace fs = std::filesystem;
using namespace game;

namespace {

// The shipped game scene saving into a scratch folder, at 60 frames per second, started by the
// game's own run starter and restarted by the autopilot's taps, as in an autoplayed session.
struct ProgressRun : testsupport::ShippedGame {
    GameStats* stats = nullptr;
    PersistentStats* persistent = nullptr;
    SaveDataManager* save = nullptr;
    int starts = 0, deaths = 0, restarts = 0;

    explicit ProgressRun(const fs::path& saveTo) : ShippedGame(11, saveTo) {
        RunStarter::autoStart = true;
        LoadScene();
        stats = assets.Find<GameStats>("GameStats");
        persistent = assets.Find<PersistentStats>("PersistentStats");
        save = scene.FindObjectOfType<SaveDataManager>();
        Listen(EventConstants::START_CLICK_EVENT_NAME, [this] { ++starts; });
        Listen(EventConstants::DEATH_EVENT_NAME, [this] { ++deaths; });
        Listen(EventConstants::RESTART_CLICK_EVENT_NAME, [this] { ++restarts; });
    }
    eng::GameObject* player() {
        auto* p = scene.FindObjectOfType<PlayerMovement>();
        return p ? p->gameObject() : nullptr;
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
    // frame that hands the save to the writer, and its write. Returns the run's coins.
    int PlayRunToDeath() {
        const int run = deaths + 1;
        EXPECT_TRUE(RunUntil(5.0f, [&] { return starts >= run; })) << "run " << run << " never started";
        Frames(30);
        PlaceCoinsAhead();
        RunUntil(30.0f, [&] { return stats->IsDead(); });
        if (!stats->IsDead()) stats->TryKill();
        EXPECT_TRUE(RunUntil(6.0f, [&] { return deaths >= run; })) << "run " << run << " never ended";
        Frames(1);
        EXPECT_TRUE(save->FinishWrites());  // the writer thread has the save on the disk
        return stats->GetCoins();
    }
};

using testsupport::ReadSaveFile;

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
