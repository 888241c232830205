#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace eng {
namespace {

struct Clock : ::testing::Test {
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }
    // One frame of the frame loop's clock work; the game times of the fixed steps it ran go to `steps`.
    static void Frame(double delta, std::vector<double>* steps = nullptr) {
        Time::BeginFrame(delta);
        while (Time::BeginFixedStep()) {
            if (steps) steps->push_back(Time::time());
            Time::EndFixedStep();
        }
    }
};

TEST_F(Clock, ADayOfFramesKeepsTheFirstMinutesStepSpacingAndExactTime) {
    constexpr double kFrame = 1.0 / 60.0;
    constexpr int64_t kDayFrames = 24 * 3600 * 60;
    std::vector<double> first, last;
    for (int64_t f = 0; f < kDayFrames; ++f)
        Frame(kFrame, f < 60 ? &first : f >= kDayFrames - 60 ? &last : nullptr);

    EXPECT_EQ(Time::frameCount(), kDayFrames);
    EXPECT_NEAR(Time::time(), 86400.0, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 86400.0, 1e-6);
    // Every frame of 1/60 s runs the steps that fit, so both minutes ran the same number of them...
    ASSERT_EQ(first.size(), last.size());
    ASSERT_GE(first.size(), 49u);
    // ...at the same spacing: exactly one step apart.
    for (size_t i = 1; i < first.size(); ++i) {
        EXPECT_NEAR(first[i] - first[i - 1], Time::kFixedStep, 1e-9) << "early step " << i;
        EXPECT_NEAR(last[i] - last[i - 1], Time::kFixedStep, 1e-9) << "late step " << i;
    }
    // The fixed clock never falls behind the frame clock by a step or more.
    EXPECT_LT(Time::time() - Time::fixedTime(), Time::kFixedStep);
}

TEST_F(Clock, ScaledTimeStandsStillAtZeroAndRealTimeGoesOn) {
    Frame(0.05);
    Time::SetTimeScale(0);
    const int64_t steps = Time::fixedStepCount();
    for (int i = 0; i < 100; ++i) Frame(0.05);
    EXPECT_DOUBLE_EQ(Time::time(), 0.05);
    EXPECT_EQ(Time::fixedStepCount(), steps);
    EXPECT_NEAR(Time::unscaledTime(), 5.05, 1e-12);
    Time::SetTimeScale(1);
    Frame(0.5);  // a hitch is clamped to the longest frame
    EXPECT_NEAR(Time::time(), 0.05 + Time::kMaxDeltaTime, 1e-7);
}

}  // namespace
}  // namespace eng
