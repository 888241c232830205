#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/data/ProjectLoader.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ShippedGame.h"

namespace {

namespace fs = std::filesystem;

// One number of the shipped data set out of its field's range: the check refuses it, naming the file,
// the place and what the field takes.
struct RangeCase {
    const char* label;
    const char* file;
    const char* pointer;
    nlohmann::json value;
    const char* expected;
};

const RangeCase kCases[] = {
    {"so many random way points that making them never ends", "scenes/game/boss.json",
     "/objects/0/children/3/components/2/WaypointAmount", 2147483647, "a whole number from 0 to 1000"},
    {"a way point reached in negative time", "scenes/game/boss.json",
     "/objects/0/children/2/children/0/components/0/time", -1, "a number from 0 to 1000000"},
    {"tracking the player for an endless time", "scenes/game/boss.json",
     "/objects/0/children/3/components/1/timeToTarget", 1e300, "a number from 0 to 1000000"},
    {"a probability above one", "scenes/game/boss.json",
     "/objects/0/children/2/children/1/components/0/AttackProbability", 1.5, "a number from 0 to 1"},
    {"an attack that waits a negative time", "scenes/game/player.json",
     "/objects/0/children/3/components/1/AttackDelay", -0.6, "a number from 0 to 1000000"},
    {"a floor that collapses more often than always", "scenes/game/camera.json",
     "/objects/2/children/0/components/0/collapseChance", 150, "a whole number from 0 to 100"},
    {"a floor that sinks in negative time", "scenes/game/camera.json",
     "/objects/2/children/0/components/0/sinkTime", -10, "a number from 0 to 1000000"},
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.label;
}

class ShippedDataRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ShippedDataRanges, AreRefusedWithFileAndPlace) {
    const RangeCase& c = GetParam();
    testsupport::ScratchDir scratch;
    const fs::path assets = scratch.path() / "assets";
    fs::create_directories(assets);
    for (const char* part : {"assets", "scenes", "templates"})
        fs::copy(testsupport::ShippedGame::AssetsDir() / part, assets / part, fs::copy_options::recursive);

    nlohmann::json doc;
    std::ifstream(assets / c.file) >> doc;
    const nlohmann::json::json_pointer at(c.pointer);
    ASSERT_TRUE(doc.contains(at.parent_pointer())) << "the shipped data moved: " << c.pointer;
    doc[at] = c.value;
    std::ofstream(assets / c.file, std::ios::trunc) << doc.dump(1);

    const std::vector<std::string> messages = eng::ProjectLoader::CheckAll(assets);
    ASSERT_EQ(messages.size(), 1u);
    const std::string& m = messages[0];
    EXPECT_NE(m.find(std::string(c.file) + ": " + c.pointer), std::string::npos) << m;
    EXPECT_NE(m.find(c.expected), std::string::npos) << m;
}

INSTANTIATE_TEST_SUITE_P(BossAttackAndFloor, ShippedDataRanges, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
