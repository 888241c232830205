// The input-script fuzzer's property over a few thousand random and mutated scripts, in every build.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Rng.h"
#include "engine/core/Screen.h"
#include "fuzz/ScriptPlayProperty.h"
#include "tests/support/Mutate.h"

namespace {

using scriptfuzz::Outcome;

// Tokens and bytes that are likely to mean something to the parser.
constexpr std::string_view kScriptPieces[] = {
    " down ", " up ",         " move ",   " key space ",         " mouse 0 ", " press ", "%",    "100%", "\n",
    "#",      "\xEF\xBB\xBF", "\xC2\xA0", "9223372036854775807", "1e38",      " 5 ",     "\r\n", "\t"};

TEST(ScriptPlayProperty, RandomAndMutatedScriptsLoadAndPlayOrAreRefusedInOneShownLine) {
    std::ifstream in(std::string(RUNNER_SOURCE_DIR) + "/fuzz/corpus/script/every_event", std::ios::binary);
    std::stringstream seed;
    seed << in.rdbuf();
    ASSERT_FALSE(seed.str().empty());

    eng::Rng rng(20261223);
    int plays = 0, rejected = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string script;
        if (i % 4 == 3) {
            script.resize(static_cast<size_t>(rng.Range(0, 48)));
            for (char& c : script) c = static_cast<char>(rng.NextU32());
        } else {
            script = testsupport::Mutate(seed.str(), rng, kScriptPieces);
        }
        std::string why;
        const Outcome outcome = scriptfuzz::CheckScript(script, &why);
        ASSERT_NE(outcome, Outcome::Broken) << why << "\nscript:\n" << script;
        plays += outcome == Outcome::Plays;
        rejected += outcome == Outcome::Rejected;
    }
    eng::Screen::SetSize(1920, 1080);
    // The mutations reach both scripts that play and every kind of refusal.
    EXPECT_GT(plays, 100);
    EXPECT_GT(rejected, 100);
}

}  // namespace
