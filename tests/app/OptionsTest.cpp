/*
 * Checks ParseOptions from both sides: argument lists that must fill the fields of Options, and
 * lists that must fail with an exact message. The good cases read the parsed fields directly. The
 * bad ones form a table of arguments and expected texts, run one by one through a parameterised
 * test. Argument lists here start at the first option, without a program name.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// One list mixes bare switches with both spellings of a value, `--seconds 2.5` and `--seed=42`, so
// an option that took one argument too many or too few would upset those after it. --autoplay is
// left out because it conflicts with --input, and --help because it overrides the rest.
TEST(OptionsTest, GoodCommandLinesSetTheirFields) {
    ParseResult r = ParseOptions({"--headless",
                                  "--seconds",
                                  "2.5",
                                  "--seed=42",
                                  "--json",
                                  "--data-dir",
                                  "/tmp/d",
                                  "--input=in.txt",
                                  "--screenshot",
                                  "s.png",
                                  "--autostart",
                                  "--check-data",
                                  "--grant-coins",
                                  "500",
                                  "--assets",
                                  "/a",
                                  "--ui-dump",
                                  "ui.json",
                                  "--size",
                                  "2340x1080",
                                  "--frames=90",
                                  "--safe-area",
                                  "132,0,96,40",
                                  "--world",
                                  "2",
                                  "--frame-stats"});
    // Stops here on a failed parse and prints its message, since the field checks below would then
    // say little.
    ASSERT_TRUE(r.ok()) << r.error;
    const Options& o = r.options;
    EXPECT_TRUE(o.headless && o.json && o.autostart && o.checkData && o.frameStats);
    EXPECT_FALSE(o.autoplay || o.help);
    // An optional compared with a plain number is equal only if it holds that number, so this also
    // proves that the value was set.
    EXPECT_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.grantCoins, 500);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.inputFile, "in.txt");
    EXPECT_EQ(o.screenshotFile, "s.png");
    EXPECT_EQ(o.assetsDir, "/a");
    EXPECT_EQ(o.uiDumpFile, "ui.json");
    EXPECT_EQ(o.width, 2340);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.frames, 90);
    // The four insets are given as left, top, right, bottom. All four numbers differ, so a
    // mixed-up order would show.
    EXPECT_EQ(o.safeLeft, 132);
    EXPECT_EQ(o.safeTop, 0);
    EXPECT_EQ(o.safeRight, 96);
    EXPECT_EQ(o.safeBottom, 40);
    EXPECT_EQ(o.world, 2);
}

// Seconds and seed must stay unset rather than take some number, so that a caller can tell "not
// given" from a given value such as seed 0.
TEST(OptionsTest, NothingGivenLeavesDefaults) {
    ParseResult r = ParseOptions(std::vector<std::string>{});
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.seconds.has_value());
    EXPECT_FALSE(r.options.seed.has_value());
}

// Values on the edge of their ranges: 4294967295 is the largest 32-bit unsigned number and 86400
// the longest run in seconds, both inclusive. One more of either is refused in the table below.
// Exponent notation is accepted, so 1e-3 reads as 0.001.
TEST(OptionsTest, EdgeValuesThatAreGood) {
    EXPECT_EQ(ParseOptions({"--seed", "0"}).options.seed, 0u);
    EXPECT_EQ(ParseOptions({"--seed", "4294967295"}).options.seed, 4294967295u);
    EXPECT_EQ(ParseOptions({"--seconds", "86400"}).options.seconds, 86400.0);
    EXPECT_EQ(ParseOptions({"--seconds", "1e-3"}).options.seconds, 0.001);
    EXPECT_EQ(ParseOptions({"--grant-coins", "0"}).options.grantCoins, 0);
    // Help wins over everything else, even a conflict.
    EXPECT_TRUE(ParseOptions({"--autoplay", "--input", "x", "--help"}).ok());
}

// One refused command line, with the middle part of its message: the test adds the program prefix
// and the help hint around it.
struct BadLine {
    std::vector<std::string> args;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadLine.
// It makes a failing case show its arguments instead of raw bytes.
void PrintTo(const BadLine& c, std::ostream* os) {
    for (const auto& a : c.args) *os << a << " ";
}

class OptionsBadTest : public ::testing::TestWithParam<BadLine> {};

// Compares the whole message, not a part of it. For `-x` the expected text is "runner: unknown
// option '-x' (see --help)", so a change of wording in the parser must be made in the table too.
TEST_P(OptionsBadTest, GivesOneLineNamingTheFault) {
    ParseResult r = ParseOptions(GetParam().args);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, std::string("runner: ") + GetParam().error + " (see --help)");
}

// Covers unknown names, stray arguments, missing values, values out of range or malformed, and a
// conflict. An argument such as `--json` after --seconds counts as a missing value, while `-5` is
// taken as the value and then refused by the range. 86401, 4294967296 and 1000000001 each sit one
// above their limit. Trailing text (`5s`) and a leading plus on a seed are refused too, so the
// whole text has to be a number of the expected form.
INSTANTIATE_TEST_SUITE_P(
    Faults, OptionsBadTest,
    ::testing::Values(
        BadLine{{"--no-such-flag"}, "unknown option '--no-such-flag'"},
        BadLine{{"-x"}, "unknown option '-x'"}, BadLine{{"game.json"}, "unexpected argument 'game.json'"},
        BadLine{{"--headless=yes"}, "--headless takes no value"},
        BadLine{{"--seconds"}, "--seconds needs a value"},
        BadLine{{"--seconds", "--json"}, "--seconds needs a value"},
        BadLine{{"--seconds="}, "--seconds needs a value"},
        BadLine{{"--seconds", "soon"},
                "bad value 'soon' for --seconds: expected a number of seconds above 0 and at most 86400"},
        BadLine{{"--seconds", "0"},
                "bad value '0' for --seconds: expected a number of seconds above 0 and at most 86400"},
        BadLine{{"--seconds", "-5"},
                "bad value '-5' for --seconds: expected a number of seconds above 0 and at most 86400"},
        BadLine{{"--seconds", "inf"},
                "bad value 'inf' for --seconds: expected a number of seconds above 0 and at most 86400"},
        BadLine{{"--seconds", "5s"},
                "bad value '5s' for --seconds: expected a number of seconds above 0 and at most 86400"},
        BadLine{{"--seconds", "86401"},
                "bad value '86401' for --seconds: expected a number of seconds above 0 and at most 86400"},
        BadLine{{"--seed", "-1"}, "bad value '-1' for --seed: expected a whole number from 0 to 4294967295"},
        BadLine{{"--seed", "4294967296"},
                "bad value '4294967296' for --seed: expected a whole number from 0 to 4294967295"},
        BadLine{{"--seed", "1.5"},
                "bad value '1.5' for --seed: expected a whole number from 0 to 4294967295"},
        BadLine{{"--seed", "+3"}, "bad value '+3' for --seed: expected a whole number from 0 to 4294967295"},
        BadLine{{"--grant-coins", "-10"},
                "bad value '-10' for --grant-coins: expected a whole number of coins from 0 to 1000000000"},
        BadLine{{"--grant-coins", "1000000001"},
                "bad value '1000000001' for --grant-coins: expected a whole number of coins from 0 to "
                "1000000000"},
        BadLine{{"--data-dir"}, "--data-dir needs a value"},
        BadLine{{"--world", "-1"},
                "bad value '-1' for --world: expected a world number from 0 (the first world)"},
        BadLine{{"--world", "two"},
                "bad value 'two' for --world: expected a world number from 0 (the first world)"},
        BadLine{{"--frames", "0"},
                "bad value '0' for --frames: expected a whole number of frames from 1 to 5184000"},
        BadLine{
            {"--size", "1920"},
            "bad value '1920' for --size: expected WIDTHxHEIGHT in pixels, each from 160 to 8192 (such as "
            "2340x1080)"},
        BadLine{
            {"--size", "100x1080"},
            "bad value '100x1080' for --size: expected WIDTHxHEIGHT in pixels, each from 160 to 8192 (such "
            "as 2340x1080)"},
        BadLine{{"--size", "1920x-1080"},
                "bad value '1920x-1080' for --size: expected WIDTHxHEIGHT in pixels, each from 160 to 8192 "
                "(such as 2340x1080)"},
        BadLine{
            {"--safe-area", "132,0,40"},
            "bad value '132,0,40' for --safe-area: expected LEFT,TOP,RIGHT,BOTTOM in pixels, each from 0 to "
            "4096 (such as 132,0,132,40)"},
        BadLine{
            {"--safe-area", "132,0,-1,40"},
            "bad value '132,0,-1,40' for --safe-area: expected LEFT,TOP,RIGHT,BOTTOM in pixels, each from 0 "
            "to 4096 (such as 132,0,132,40)"},
        BadLine{{"--autoplay", "--input", "in.txt"},
                "--autoplay and --input both drive the input; choose one"}));

// The list is kept by hand: a new flag is checked only once it is added here. The test is a plain
// text search, and the flag is printed when it is not found.
TEST(OptionsTest, HelpListsEveryFlag) {
    std::string help = HelpText();
    for (const char* flag :
         {"--help", "--headless", "--seconds", "--seed", "--data-dir", "--json", "--input", "--screenshot",
          "--autostart", "--autoplay", "--check-data", "--grant-coins", "--assets", "--ui-dump", "--size",
          "--frames", "--safe-area", "--world", "--frame-stats"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
}

}  // namespace
}  // namespace app
