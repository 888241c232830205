#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "game/player/ExponentialCalculator.h"
#include "game/player/Lerper.h"
#include "tests/game/player/PlayerTestKit.h"

using eng::Time;

namespace {

// Advances the game clock (frames are clamped to 0.1 s) until it reads at least `t`.
void ClockTo(double t) {
    for (int i = 0; i < 10000 && Time::time() < t; ++i)
        Time::BeginFrame(std::max(1e-4, std::min(0.1, t - Time::time())));
}

}  // namespace

TEST(Lerper, RunsLinearlyAndEndsIdle) {
    Time::Reset();
    game::Lerper lerper;
    ClockTo(5.0f);
    EXPECT_FLOAT_EQ(lerper.LerpFloat(10, 0, 2), 10);
    EXPECT_TRUE(lerper.IsLerping());
    ClockTo(6.0f);
    EXPECT_NEAR(lerper.LerpFloat(10, 0, 2), 5, 1e-3);
    ClockTo(7.0f);
    EXPECT_FLOAT_EQ(lerper.LerpFloat(10, 0, 2), 0);
    EXPECT_FALSE(lerper.IsLerping());
    // Over: the next call starts afresh from the start it is given.
    EXPECT_FLOAT_EQ(lerper.LerpFloat(4, 0, 2), 4);
    Time::Reset();
}

TEST(Lerper, RunningLerpIgnoresNewStartAndDurationButTakesNewTarget) {
    Time::Reset();
    game::Lerper lerper;
    lerper.LerpFloat(0, 10, 4);
    ClockTo(1.0f);
    EXPECT_NEAR(lerper.LerpFloat(99, 10, 100), 2.5f, 1e-4);  // same lerp, a quarter through
    EXPECT_NEAR(lerper.LerpFloat(99, 20, 100), 5.0f, 1e-4);  // new target at once
    lerper.ResetFloatLerper();
    EXPECT_FALSE(lerper.IsLerping());
    EXPECT_FLOAT_EQ(lerper.LerpFloat(7, 0, 1), 7);
    Time::Reset();
}

TEST(Lerper, ZeroDurationGoesStraightToTarget) {
    Time::Reset();
    game::Lerper lerper;
    float v = lerper.LerpFloat(3, 8, 0);
    EXPECT_FALSE(std::isnan(v));
    EXPECT_FLOAT_EQ(v, 8);
    EXPECT_FALSE(lerper.IsLerping());
}

TEST(ExponentialCalculator, PowerOfBaseOverDivider) {
    game::ExponentialCalculator calc(1, 2, 1.5f, 3);
    EXPECT_FLOAT_EQ(calc.ExponetialForce(), 1.0f);
    calc.IncrementX(1);
    EXPECT_FLOAT_EQ(calc.ExponetialForce(), 3.0f);
    calc.ResetX();
    EXPECT_FLOAT_EQ(calc.ExponetialForce(), 1.0f);
    // A broken curve yields no force rather than an infinite or NaN one.
    EXPECT_EQ(game::ExponentialCalculator(1, 2, 1, 0).ExponetialForce(), 0.0f);
    EXPECT_EQ(game::ExponentialCalculator(0.5f, -2, 1, 1).ExponetialForce(), 0.0f);
}

// Forces are read back from the body: one step of 0.02 s on a 1 kg body without gravity changes the
// speed by force x 0.02.
namespace {

struct ForceRig : testkit::PlayerRig {
    ForceRig() : PlayerRig(0.0f) {
        // Lift the character off the floor so no contact interferes.
        player->transform().SetPosition({0, 20, 0});
        body->SetPosition({0, 20});
        movement->SetEnabled(false);
        loop.Tick(1.0f / 60);
    }
    // Applies `push` once, runs one physics step and returns the change of velocity / step, i.e. the force.
    template <class F>
    eng::Vec2 ForceOf(eng::Vec2 startVelocity, F push) {
        body->SetVelocity(startVelocity);
        push();
        StepOnce();
        return (body->velocity() - startVelocity) / Time::kFixedDeltaTime;
    }
    void StepOnce() {
        const double before = Time::fixedTime();
        while (Time::fixedTime() == before) loop.Tick(0.005f);
    }
};

}  // namespace

TEST(PlayerVerticalUpMovement, BoostForceWithFallingCompensation) {
    ForceRig rig;
    rig.up->InitialForce = 10;
    rig.up->ForceMultiplier = 50;
    rig.up->BelowZeroMultiplier = 2;
    rig.up->TimeToIncrease = 10;
    struct Case {
        float vy;
        float force;
    };
    // (10 + compensation) x 0.02 x 50.
    for (Case c : {Case{3, 10}, Case{0, 10}, Case{-4, 18}}) {
        eng::Vec2 f = rig.ForceOf({0, c.vy}, [&] { rig.up->MoveUp(); });
        EXPECT_NEAR(f.y, c.force, 0.05) << "at vertical speed " << c.vy;
        EXPECT_NEAR(f.x, 0, 1e-4);
    }
}

TEST(PlayerVerticalUpMovement, ExponentialPartGrowsWhileHeldAndResets) {
    ForceRig rig;
    rig.up->X = 0;
    rig.up->A = 2;
    rig.up->B = 1;
    rig.up->XIncrement = 1;
    rig.up->ExponentialDivider = 1;
    rig.up->TimeToIncrease = 0.5f;
    rig.up->Start();
    rig.up->MoveUp();
    EXPECT_TRUE(rig.up->sequenceRunning());
    testkit::RunFor(rig.loop, 0.4f);
    EXPECT_EQ(rig.up->targetForceValue(), 0.0f);  // nothing extra during the first interval
    testkit::RunFor(rig.loop, 0.2f);
    EXPECT_FLOAT_EQ(rig.up->targetForceValue(), 2.0f);  // the curve at X + XIncrement
    testkit::RunFor(rig.loop, 0.5f);
    EXPECT_FLOAT_EQ(rig.up->targetForceValue(), 4.0f);
    rig.up->MoveUpReset();
    EXPECT_FALSE(rig.up->sequenceRunning());
    EXPECT_EQ(rig.up->targetForceValue(), 0.0f);
    // Held again: starts over from the initial exponent.
    rig.up->MoveUp();
    testkit::RunFor(rig.loop, 0.55f);
    EXPECT_FLOAT_EQ(rig.up->targetForceValue(), 2.0f);
}

TEST(PlayerVerticalUpMovement, LevellingDampsOnlyUpwardSpeed) {
    ForceRig rig;
    rig.up->LevelingMultiplier = 0.5f;
    // (0, -3 x 0.5 x 0.02 x 100) = (0, -3).
    EXPECT_NEAR(rig.ForceOf({0, 3}, [&] { rig.up->LevelVerticalForce(); }).y, -3, 0.05);
    EXPECT_NEAR(rig.ForceOf({0, -3}, [&] { rig.up->LevelVerticalForce(); }).y, 0, 1e-3);
}

TEST(PlayerVerticaDownMovement, ModesInPriorityOrder) {
    ForceRig rig;
    auto& d = *rig.down;
    d.LinearFast = true;
    d.MaximumForce = 20;
    d.DropMultiplier = 2;
    d.ForceMultiplier = 50;
    d.MaxDownVelocity = -12;
    // Fast mode: -(20 x 2) x 0.02 x 50 = -40 while slower than the limit.
    EXPECT_NEAR(rig.ForceOf({0, -2}, [&] { d.MoveDown(); }).y, -40, 0.1);
    // Past the limit: clamped to it, no force.
    rig.body->SetVelocity({1, -15});
    d.MoveDown();
    EXPECT_FLOAT_EQ(rig.body->velocity().y, -12);
    EXPECT_FLOAT_EQ(rig.body->velocity().x, 1);
    rig.StepOnce();
    EXPECT_NEAR(rig.body->velocity().y, -12, 1e-4);

    // No mode: nothing.
    d.LinearFast = false;
    EXPECT_NEAR(rig.ForceOf({0, -2}, [&] { d.MoveDown(); }).y, 0, 1e-3);

    // Exponential wins over the others; its force is written to the log each step.
    d.LinearFast = true;
    d.Exponential = true;
    d.X = 1;
    d.A = 3;
    d.B = 1;
    d.XIncrement = 0;
    d.ExponentialDivider = 1;
    d.TimeToIncrease = 0.2f;
    d.Start();
    eng::LogCapture log;
    EXPECT_NEAR(rig.ForceOf({0, -2}, [&] { d.MoveDown(); }).y, 0, 1e-3);  // first interval: no force yet
    EXPECT_TRUE(log.Has("(0.00, -0.00)") || log.Has("(0.00, 0.00)"));
    testkit::RunFor(rig.loop, 0.25f);
    // Curve 3 x 0.02 x 50 = 3 downward.
    EXPECT_NEAR(rig.ForceOf({0, -2}, [&] { d.MoveDown(); }).y, -3, 0.05);
    EXPECT_TRUE(log.Has("(0.00, -3.00)"));
    d.MoveDownReset();
    EXPECT_FALSE(d.sequenceRunning());
    EXPECT_EQ(d.targetForceValue(), 0.0f);
}

TEST(PlayerHorizontalMovement, CapsAndSnapsAndRamps) {
    ForceRig rig;
    auto& h = *rig.forward;
    h.MaxVelocity = 10;
    h.MinVelocity = 4;

    // At or above the maximum: exactly the maximum, whatever the mode.
    for (float vx : {10.0f, 25.0f}) {
        rig.body->SetVelocity({vx, 1});
        h.MoveHorizontal();
        EXPECT_FLOAT_EQ(rig.body->velocity().x, 10);
        EXPECT_FLOAT_EQ(rig.body->velocity().y, 1);
    }

    // Exponential: the first step snaps to the minimum from above or below.
    h.Exponential = true;
    h.X = 0;
    h.A = 2;
    h.B = 1;
    h.XIncrement = 1;
    h.ExponentialDivider = 1;
    h.TimeToIncrease = 1.0f;
    h.Start();
    rig.body->SetVelocity({7, 0});
    h.MoveHorizontal();
    EXPECT_FLOAT_EQ(rig.body->velocity().x, 4);
    EXPECT_TRUE(h.sequenceRunning());
    // After one interval the target is the speed then plus the curve (2), reached 0.25 s before the next.
    testkit::RunFor(rig.loop, 1.02f);
    EXPECT_NEAR(h.targetVelocityValue(), 6, 1e-3);
    for (int i = 0; i < 40; ++i) {
        h.MoveHorizontal();
        rig.StepOnce();
    }
    EXPECT_NEAR(rig.body->velocity().x, 6, 1e-3);
    h.HorizontalMovementReset();
    EXPECT_FALSE(h.sequenceRunning());

    // Linear: a ramp from the minimum over TimeToMaxVelocity.
    h.Exponential = false;
    h.Linear = true;
    h.TimeToMaxVelocity = 2;
    rig.body->SetVelocity({0, 0});
    h.MoveHorizontal();
    EXPECT_FLOAT_EQ(rig.body->velocity().x, 4);
    for (int i = 0; i < 50; ++i) {
        rig.StepOnce();
        h.MoveHorizontal();
    }
    EXPECT_NEAR(rig.body->velocity().x, 7, 0.05);  // halfway through the ramp
}
