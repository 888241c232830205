/*
 * Checks share-weighted picks, curve-shaped random floats and list shuffling, with exact results
 * where the outcome is fixed and tolerance bands where it is random. Shares added to a selector
 * take consecutive indices, and a draw returns the value owning the index it lands on. Two tests
 * reseed the global eng::Random and compare its next value, which shows whether the calls in
 * between consumed anything from that shared sequence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "game/spawning/IListExtensions.h"
#include "game/spawning/PoolFlag.h"
#include "game/spawning/ProbabilityCurve.h"
#include "game/spawning/ProbabilityShareManager.h"

namespace {

using game::PoolFlag;
using game::ProbabilityShareManager;

TEST(WeightedSelection, EmptySelectorLogsAndReturnsTheEmptyValue) {
    eng::LogCapture log;
    ProbabilityShareManager<std::string> names;
    ProbabilityShareManager<PoolFlag> kinds;
    ProbabilityShareManager<bool> flips;
    EXPECT_EQ(names.GetTotalShares(), 0);
    EXPECT_EQ(names.GetFromShareMap(), "");
    EXPECT_EQ(static_cast<int>(kinds.GetFromShareMap()), 0);
    EXPECT_FALSE(flips.GetFromShareMap());
    // One message for each of the three empty draws, whatever the value type; the equal total
    // below rules out other errors.
    EXPECT_EQ(log.Count("ERROR: Index 0 out of bounds for this map.  Returning null."), 3);
    EXPECT_EQ(log.ErrorCount(), 3);
}

TEST(WeightedSelection, NonPositiveSharesAndNullValuesChangeNothing) {
    eng::LogCapture log;
    ProbabilityShareManager<std::string> names;
    names.AddToShareMap(0, "A");
    names.AddToShareMap(-3, "A");
    // With a non-positive count even the empty string stays silent; the null-value error appears
    // only once the count is positive, as with 2 below.
    names.AddToShareMap(0, "");
    names.AddToShareMap(-3, "");
    EXPECT_EQ(names.GetTotalShares(), 0);
    EXPECT_TRUE(log.Lines().empty());

    names.AddToShareMap(2, "");  // a name that is no name
    EXPECT_EQ(names.GetTotalShares(), 0);
    EXPECT_EQ(log.Count("ERROR: Value entered must be non-null."), 1);
}

TEST(WeightedSelection, SharesOwnConsecutiveNumbers) {
    ProbabilityShareManager<std::string> s;
    s.AddToShareMap(2, "A");
    s.AddToShareMap(3, "B");
    s.AddToShareMap(1, "A");
    ASSERT_EQ(s.GetTotalShares(), 6);
    // Shares 2, 3 and 1 give A indices 0 and 1, B 2 to 4, and A again 5: a repeated value gets a
    // new range at the end, and its first range does not grow.
    const char* expected[] = {"A", "A", "B", "B", "B", "A"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(*s.ValueAt(k), expected[k]) << k;
    EXPECT_EQ(s.ValueAt(6), nullptr);
    EXPECT_EQ(s.ValueAt(-1), nullptr);
}

TEST(WeightedSelection, DrawsFollowShares) {
    // Two entries of one value (3 + 4) weigh as one of 7; against 3 others that is 70%.
    ProbabilityShareManager<PoolFlag> s;
    s.AddToShareMap(3, PoolFlag::OBSTACLE);
    s.AddToShareMap(3, PoolFlag::PROJECTILE);
    s.AddToShareMap(4, PoolFlag::OBSTACLE);
    s.SetMinWorldReq(5);  // not consulted by draws
    const int n = 20000;
    int obstacles = 0;
    for (int i = 0; i < n; ++i) obstacles += s.GetFromShareMap() == PoolFlag::OBSTACLE;
    // At 20,000 draws one standard deviation is about 0.003, so 0.015 leaves room for chance but
    // not for a wrong weight.
    EXPECT_NEAR(obstacles / static_cast<double>(n), 0.7, 0.015);
    EXPECT_EQ(s.GetMinWorldReq(), 5);

    // One share in 10,000: about once in 10,000 draws.
    ProbabilityShareManager<int> rare;
    rare.AddToShareMap(1, 1);
    rare.AddToShareMap(9999, 2);
    int hits = 0;
    for (int i = 0; i < 200000; ++i) hits += rare.GetFromShareMap() == 1;
    // 200,000 draws at 1 in 10,000 should hit about 20 times; the wide band from 5 to 40 absorbs
    // the spread of a rare event.
    EXPECT_GE(hits, 5);
    EXPECT_LE(hits, 40);
}

TEST(WeightedSelection, SelectorsDoNotDisturbTheSharedSource) {
    ProbabilityShareManager<int> s;
    s.AddToShareMap(10, 1);
    s.AddToShareMap(10, 2);
    eng::Random::Seed(99);
    float expected = eng::Random::Value();
    eng::Random::Seed(99);
    // A single value taken from the shared source here would shift the sequence and change the
    // comparison below.
    for (int i = 0; i < 100; ++i) s.GetFromShareMap();
    EXPECT_EQ(eng::Random::Value(), expected);
}

TEST(WeightedSelection, ProbabilityCurveShapesAUniformDraw) {
    eng::Curve constant{{{0, 0.5f}, {1, 0.5f}}};
    eng::Curve identity{{{0, 0}, {1, 1}}};
    game::ProbabilityCurve flat(&constant), straight(&identity);
    float lo = 100, hi = -100, sum = 0;
    const int n = 5000;
    for (int i = 0; i < n; ++i) {
        // The curve gives 0.5 for whatever was drawn, and 0.5 * 10 is exactly 5; the identity
        // curve passes the draw through, spreading results from 0 to 10.
        EXPECT_FLOAT_EQ(flat.GenerateRandomVal(10), 5.0f);
        float v = straight.GenerateRandomVal(10);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LT(lo, 0.1f);
    EXPECT_LE(hi, 10.0f);
    EXPECT_GT(hi, 9.9f);
    EXPECT_NEAR(sum / n, 5.0f, 0.2f);
}

TEST(WeightedSelection, ShuffleKeepsElementsAndSwapsPairsHalfTheTime) {
    eng::Random::Seed(3);
    std::vector<int> list = {1, 2, 2, 3, 5, 8, 13};
    std::vector<int> sorted = list;
    for (int round = 0; round < 50; ++round) {
        game::IListExtensions::Shuffle(list);
        std::vector<int> again = list;
        // Sorting a copy leaves the list in its shuffled order for the next round; the repeated 2
        // means a lost or doubled element shows up too.
        std::sort(again.begin(), again.end());
        ASSERT_EQ(again, sorted);
    }
    int swapped = 0;
    for (int i = 0; i < 4000; ++i) {
        std::vector<std::string> pair = {"a", "b"};
        game::IListExtensions::Shuffle(pair);
        swapped += pair[0] == "b";
    }
    EXPECT_NEAR(swapped / 4000.0, 0.5, 0.04);

    // Lists of 0 and 1 elements draw nothing.
    eng::Random::Seed(11);
    float expected = eng::Random::Value();
    eng::Random::Seed(11);
    std::vector<int> empty, one = {4};
    game::IListExtensions::Shuffle(empty);
    game::IListExtensions::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{4});
    EXPECT_EQ(eng::Random::Value(), expected);
}

}  // namespace
