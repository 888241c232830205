// The save-file fuzzer's property over a few thousand random and mutated files, in every build.
#include <gtest/gtest.h>

#include "engine/core/Rng.h"
#include "fuzz/SaveRoundTrip.h"
#include "tests/support/Mutate.h"

using savefuzz::Outcome;

namespace {

// Pieces of JSON that are likely to parse somewhere.
constexpr std::string_view kJsonPieces[] = {
    "\"Coins\":", "null", "[1,2]", "\"\\u00e9\"", "-0",
    "1e3",        "true", ",",     "{}",          "\"HighScores\":[2147483647]"};

std::string Mutate(const std::string& s, eng::Rng& rng) {
    return testsupport::Mutate(s, rng, kJsonPieces);
}

}  // namespace

TEST(SaveFileProperty, RandomAndMutatedFilesNeverBreakTheRoundTrip) {
    game::SaveData filled;
    filled.HighScores = std::vector<int32_t>{500, 20, 0};
    filled.Coins = 1234;
    filled.GroupCode = "g\xC3\xA9\"\\";
    const std::string json = game::SaveDataJson::Write(filled);
    const std::string file = game::SaveCodec::Encode(json);

    eng::Rng rng(20240601);
    int loaded = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string input;
        switch (i % 3) {
            case 0:  // mutate the JSON, then store it properly: reaches the field checks
                input = game::SaveCodec::Encode(Mutate(json, rng));
                break;
            case 1:  // mutate the stored file: reaches Base64 and the scramble
                input = Mutate(file, rng);
                break;
            default: {
                input.resize(static_cast<size_t>(rng.Range(0, 64)));
                for (char& c : input) c = static_cast<char>(rng.NextU32());
            }
        }
        std::string why;
        Outcome outcome = savefuzz::CheckFile(input, &why);
        ASSERT_NE(outcome, Outcome::Broken) << why;
        loaded += outcome == Outcome::RoundTrips ? 1 : 0;
    }
    EXPECT_GT(loaded, 100);  // the mutations do reach records that load
}
