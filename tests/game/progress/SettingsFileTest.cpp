/*
 * Writes a settings.json into a scratch directory, loads it through SettingsFile and checks both
 * the values in memory and what is left on disk. One test follows a good file through load,
 * change, save and reload; the other feeds in files whose JSON parses but has the wrong shape.
 * Each case gets its own directory, so no file carries over.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/progress/SettingsFile.h"
#include "tests/support/ScratchDir.h"

namespace {

using game::SettingsFile;

// Gives 0 when stat fails, so a missing file can't pass for one with mode 0600.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(SettingsFileTest, ChangingTheSoundKeepsTheAnalyticsSettingsAndKeysOfLaterVersions) {
    testsupport::ScratchDir dir;
    dir.Write("settings.json", R"({"music": true, "analytics_url": "https://collect.example/v1",
                                   "analytics_key": "k-1", "language": "fi"})");
    ::chmod(dir.File("settings.json").c_str(), 0644);
    SettingsFile s = SettingsFile::Load(dir.path().string());
    EXPECT_EQ(s.analyticsUrl, "https://collect.example/v1");
    EXPECT_EQ(s.analyticsKey, "k-1");
    // Checked before Save runs, so it is Load that narrows the 0644 set above.
    EXPECT_EQ(ModeOf(dir.File("settings.json")), 0600u) << "a key in a file others could read";
    s.music = false;
    ASSERT_TRUE(s.Save(dir.path().string()));
    EXPECT_EQ(ModeOf(dir.File("settings.json")), 0600u);

    // Read as plain JSON, since the "language" key can only be seen in the file itself.
    std::ifstream in(dir.File("settings.json"));
    std::stringstream text;
    text << in.rdbuf();
    auto j = nlohmann::json::parse(text.str());
    EXPECT_EQ(j["music"], false);
    EXPECT_EQ(j["analytics_key"], "k-1");
    EXPECT_EQ(j["language"], "fi");
    SettingsFile again = SettingsFile::Load(dir.path().string());
    EXPECT_FALSE(again.music);
    EXPECT_EQ(again.analyticsUrl, s.analyticsUrl);
}

TEST(SettingsFileTest, AWrongTypeIsADamagedFileKeptAsideWithTheDefaultsUsed) {
    for (const char* text : {R"({"analytics_url": 5})", R"({"sfx": "yes"})", "[1]"}) {
        testsupport::ScratchDir dir;
        dir.Write("settings.json", text);
        SettingsFile s = SettingsFile::Load(dir.path().string());
        EXPECT_TRUE(s.sfx && s.music && s.analyticsUrl.empty()) << text;
        // The name is matched by its start, so whatever follows "damaged" is free to vary.
        EXPECT_EQ(dir.CountStartingWith("settings.json.damaged"), 1) << text;
    }
}

}  // namespace
