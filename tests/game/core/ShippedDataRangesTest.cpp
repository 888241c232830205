/*
 * Checks that numbers outside their field's range are refused when the data set is checked. Each
 * case is run on a scratch copy of the shipped data: the test finds the component, overwrites one
 * field, writes the file back and runs ProjectLoader::CheckAll over the copy. Exactly one message
 * has to come back, so the untouched data must pass without any.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/data/ProjectLoader.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/ShippedGame.h"

namespace {

namespace fs = std::filesystem;

// One number of the shipped data set out of its field's range, in the first component of its type in
// the file: the check refuses it, naming the file, the place and what the field takes.
struct RangeCase {
    const char* label;
    const char* file;
    const char* component;
    const char* field;
    // Held as JSON so that each case keeps its number type when written to the file: 2147483647
    // stays an integer and 1e300 a float.
    nlohmann::json value;
    const char* expected;
};

// The bounds differ between related fields: MinVelocity accepts 0, while MaxVelocity has to be
// above it.
const RangeCase kCases[] = {
    {"so many random way points that making them never ends", "scenes/game/boss.json", "MoveSequenceRandom",
     "WaypointAmount", 2147483647, "a whole number from 0 to 1000"},
    {"a way point reached in negative time", "scenes/game/boss.json", "WayPoint", "time", -1,
     "a number from 0 to 1000000"},
    {"tracking the player for an endless time", "scenes/game/boss.json", "MoveSequencePlayerTrack",
     "timeToTarget", 1e300, "a number from 0 to 1000000"},
    {"a probability above one", "scenes/game/boss.json", "WayPoint", "AttackProbability", 1.5,
     "a number from 0 to 1"},
    {"an attack that waits a negative time", "scenes/game/player.json", "PlayerAttack", "AttackDelay", -0.6,
     "a number from 0 to 1000000"},
    {"a run that goes backwards and never meets the course", "scenes/game/player.json",
     "PlayerHorizontalMovement", "MinVelocity", -6, "a number from 0 to 1000000"},
    {"a run that never moves", "scenes/game/player.json", "PlayerHorizontalMovement", "MaxVelocity", 0,
     "a number above 0 up to 1000000"},
    {"a floor that collapses more often than always", "scenes/game/camera.json", "FlooringParallaxController",
     "collapseChance", 150, "a whole number from 0 to 100"},
    {"a floor that sinks in negative time", "scenes/game/camera.json", "FlooringParallaxController",
     "sinkTime", -10, "a number from 0 to 1000000"},
};

// The JSON pointer of the first component of `type` in a scene document, or empty.
std::string FindComponent(const nlohmann::json& j, const std::string& type, const std::string& at = "") {
    // An object is tested before its children, and the first match ends the search. Object keys
    // are visited in nlohmann::json's sorted order, not in the order of the file. The path grows
    // by one key or array index at each level.
    if (j.is_object()) {
        if (j.contains("type") && j["type"] == type) return at;
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::string found = FindComponent(*it, type, at + "/" + it.key()); !found.empty())
                return found;
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            if (std::string found = FindComponent(j[i], type, at + "/" + std::to_string(i)); !found.empty())
                return found;
    }
    return {};
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RangeCase.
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
    // The temporary stream closes at the end of the statement, before the same file is rewritten
    // below.
    std::ifstream(assets / c.file) >> doc;
    const std::string component = FindComponent(doc, c.component);
    ASSERT_FALSE(component.empty()) << c.file << " has no " << c.component;
    const std::string pointer = component + "/" + c.field;
    // Indexing by pointer adds the field if the component does not spell it out in the file.
    doc[nlohmann::json::json_pointer(pointer)] = c.value;
    // This temporary also closes at once, which flushes the text before CheckAll reads it.
    std::ofstream(assets / c.file, std::ios::trunc) << doc.dump(1);

    const std::vector<std::string> messages = eng::ProjectLoader::CheckAll(assets);
    ASSERT_EQ(messages.size(), 1u);
    const std::string& m = messages[0];
    EXPECT_NE(m.find(std::string(c.file) + ": " + pointer), std::string::npos) << m;
    EXPECT_NE(m.find(c.expected), std::string::npos) << m;
}

// Cases are named by index because the labels contain spaces, which test names may not have.
INSTANTIATE_TEST_SUITE_P(BossAttackAndFloor, ShippedDataRanges, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::to_string(param.index); });

}  // namespace
