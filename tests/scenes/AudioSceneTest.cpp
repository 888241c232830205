// The shipped game with its sound: a headless autoplayed run through the real program, recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Options.h"
#include "tests/support/ProgramRun.h"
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
    std::ostringstream err;

    nlohmann::json Run(double seconds = 40, bool autoplay = true, bool autostart = false) {
        app::Options o;
        o.autoplay = autoplay;
        o.autostart = autostart;
        o.seconds = seconds;
        o.dataDir = scratch.File("data");
        o.soundLogFile = scratch.File("sound.log");
        return testsupport::RunProgram(o, err);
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

// Seed 1 meets its boss a little under 40 s in and beats it before a minute is out.
TEST_F(AudioSceneTest, TheBossBringsItsMusicAndSoundsAndTheWorldsMusicReturnsAfterIt) {
    nlohmann::json summary = Run(70, true, true);  // straight into the run: the fight is the subject
    ASSERT_EQ(summary["bosses"].get<int>(), 1);
    std::vector<Logged> log = ReadLog(scratch.File("sound.log"));
    auto first = [&](const std::string& action, const std::string& name, size_t from = 0) {
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].action == action && log[i].name == name) return i;
        return log.size();
    };
    const size_t music = first("switch", "Music:Boss");
    ASSERT_LT(music, log.size()) << "no boss music";
    // In the fight's order: the roar, the boss's shots and coins, the character's attack, the boss's hit.
    const size_t roar = first("post", "Play_BossRoar", music);
    const size_t attack = first("post", "Play_PlayerAttack", music);
    const size_t hit = first("post", "Play_BossHit", music);
    EXPECT_LT(roar, attack);
    EXPECT_LT(first("post", "Play_FireBallLaunch", music), attack);
    EXPECT_LT(first("post", "Play_BossCoin", music), attack);
    EXPECT_LT(attack, hit);
    ASSERT_LT(hit, log.size());
    // Once the boss is gone the music switches back, and away from the boss's.
    size_t back = log.size();
    for (size_t i = hit; i < log.size() && back == log.size(); ++i)
        if (log[i].action == "switch" && log[i].name.rfind("Music:", 0) == 0) back = i;
    ASSERT_LT(back, log.size()) << "the boss's music plays on";
    EXPECT_NE(log[back].name, "Music:Boss");
    EXPECT_EQ(first("post", "Play_BossLaugh"), log.size());  // the character never died
}

// Footsteps sound while the character runs on the floor, never while it stands on the title screen.
TEST_F(AudioSceneTest, FootstepsFollowTheRunningCharacter) {
    auto steps = [&] {
        std::vector<Logged> log = ReadLog(scratch.File("sound.log"));
        return std::count_if(log.begin(), log.end(),
                             [](const Logged& l) { return l.name == "Play_PlayerFootStep"; });
    };
    Run(3, false, true);
    EXPECT_GE(steps(), 6);
    Run(3, false, false);
    EXPECT_EQ(steps(), 0);
}

TEST_F(AudioSceneTest, WithBothSwitchesOffNothingIsPosted) {
    scratch.Write("data/settings.json", R"({"music": false, "sfx": false})");
    nlohmann::json summary = Run();
    EXPECT_EQ(summary["sound_events"].get<int>(), 0);
    for (const Logged& l : ReadLog(scratch.File("sound.log"))) EXPECT_NE(l.action, "post") << l.name;
}

}  // namespace
