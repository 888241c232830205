// The shipped game with its sound: a headless autoplayed run through the real program, recorded.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/RunnerApp.h"
#include "engine/core/Time.h"
#include "game/install/GameInstall.h"
#include "tests/support/ScratchDir.h"

namespace {

struct Logged {
    long frame = 0;
    std::string action, name;
};

std::vector<Logged> ReadLog(const std::string& path) {
    std::vector<Logged> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        Logged l;
        double seconds;
        s >> l.frame >> seconds >> l.action >> l.name;
        lines.push_back(l);
    }
    return lines;
}

struct AudioSceneTest : ::testing::Test {
    testsupport::ScratchDir scratch;
    std::ostringstream out, err;

    nlohmann::json Run() {
        app::Options o;
        o.headless = true;
        o.autoplay = true;
        o.json = true;
        o.seconds = 40;
        o.dataDir = scratch.File("data");
        o.soundLogFile = scratch.File("sound.log");
        out.str("");
        app::RunnerApp app(o, out, err);
        app.SetInstaller([](const game::GameSettings& s) { return game::Install(s); });
        EXPECT_EQ(app.Run(), 0) << err.str();
        eng::Time::Reset();
        std::string text = out.str();
        text.pop_back();
        return nlohmann::json::parse(text.substr(text.rfind('\n') + 1));
    }
};

TEST_F(AudioSceneTest, ARunSoundsItsMusicCoinsBoostsAndDeathsAndCountsWhatItPosted) {
    nlohmann::json summary = Run();
    std::vector<Logged> log = ReadLog(scratch.File("sound.log"));
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0].frame, 0);
    EXPECT_EQ(log[0].action, "post");
    EXPECT_EQ(log[0].name, "Play_Music");
    int posts = 0, coins = 0, boosts = 0, deaths = 0;
    for (const Logged& l : log) {
        if (l.action != "post") continue;
        ++posts;
        coins += l.name == "Play_Coin";
        boosts += l.name == "Play_PlayerMoveUp";
        deaths += l.name == "Play_PlayerDeath";
    }
    EXPECT_EQ(summary["sound_events"].get<int>(), posts);
    EXPECT_EQ(coins, summary["coins"].get<int>());  // every collected coin chimed
    EXPECT_GT(boosts, 0);
    EXPECT_EQ(deaths, summary["deaths"].get<int>());
}

TEST_F(AudioSceneTest, WithBothSwitchesOffNothingIsPosted) {
    scratch.Write("data/settings.json", R"({"music": false, "sfx": false})");
    nlohmann::json summary = Run();
    EXPECT_EQ(summary["sound_events"].get<int>(), 0);
    EXPECT_TRUE(ReadLog(scratch.File("sound.log")).empty());
}

}  // namespace
