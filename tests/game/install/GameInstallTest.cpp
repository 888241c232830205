#include "game/install/GameInstall.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Scene.h"
#include "engine/input/InputService.h"
#include "game/player/RunStarter.h"
#include "game/progress/PersistentStats.h"
#include "game/progress/SaveDataManager.h"
#include "tests/support/GameGlobals.h"
#include "tests/support/SaveFileReader.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ShippedGame.h"

namespace game {
namespace {

TEST(GameInstall, AppliesTheSessionsSettingsAndAnswersEveryStepOfTheProgram) {
    testsupport::GameGlobals globals(1);  // puts the run starter and the save folder back afterwards
    testsupport::ScratchDir scratch("install");
    RunStarter::autoStart = true;  // left over from an earlier session
    SaveDataManager::SetDirectory("elsewhere");
    GameSettings settings;
    settings.dataDir = scratch.path().string();

    const std::vector<GamePlugin> plugins = Install(settings);
    EXPECT_EQ(SaveDataManager::Directory(), settings.dataDir);
    EXPECT_FALSE(RunStarter::autoStart) << "a session starts on the title unless it asks otherwise";

    std::set<std::string> names;
    for (const GamePlugin& p : plugins) EXPECT_TRUE(names.insert(p.name).second) << "twice: " << p.name;
    // Every flag the program hands on has a plugin to answer it, and the session ends with a summary.
    const auto answered = [&](auto hook) {
        for (const GamePlugin& p : plugins)
            if (p.*hook) return true;
        return false;
    };
    EXPECT_TRUE(answered(&GamePlugin::autostart));
    EXPECT_TRUE(answered(&GamePlugin::autoplay));
    EXPECT_TRUE(answered(&GamePlugin::grantCoins));
    EXPECT_TRUE(answered(&GamePlugin::startWorld));
    EXPECT_TRUE(answered(&GamePlugin::buy));
    EXPECT_TRUE(answered(&GamePlugin::checkScene));
    EXPECT_TRUE(answered(&GamePlugin::summary));
}

// The shipped game with its plugins: coins granted through them land in the balance and in the save in
// the settings' data folder, and autostart arms the run starter.
TEST(GameInstall, TheSettingsReachTheShippedGameThroughItsPlugins) {
    testsupport::ShippedGame game(1);
    GameSettings settings;
    settings.dataDir = game.saveDir.string();
    settings.autostart = true;
    const std::vector<GamePlugin> plugins = Install(settings);
    game.LoadScene();
    GameContext run{game.scene, game.assets, game.scene.Service<eng::InputService>(), settings};

    auto* stats = game.assets.FindFirst<PersistentStats>();
    ASSERT_NE(stats, nullptr);
    const int before = stats->GetTotalCoins();
    for (const GamePlugin& p : plugins) {
        std::string error;
        if (p.grantCoins) {
            EXPECT_TRUE(p.grantCoins(run, 40, error)) << p.name << ": " << error;
        }
        if (p.autostart) {
            EXPECT_TRUE(p.autostart(run)) << p.name;
        }
    }
    EXPECT_EQ(stats->GetTotalCoins(), before + 40);
    auto* save = game.scene.FindObjectOfType<SaveDataManager>();
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->FinishWrites());
    EXPECT_EQ(testsupport::ReadSaveFile(settings.dataDir).Coins, before + 40);
    EXPECT_TRUE(RunStarter::autoStart);
}

}  // namespace
}  // namespace game
