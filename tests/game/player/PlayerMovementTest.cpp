/*
 * Runs the whole player rig through its game loop and checks sound announcements, the death
 * sequence, pausing, position broadcasts and the delayed reset. Touches and direct calls go in,
 * ticks of the loop carry them out, and the outcome is read from the body and from the events the
 * rig has recorded. The Movement fixture lets the character settle on the floor and then clears
 * that record, so its tests count only their own events. The two plain tests use a fresh rig
 * because the first steps are what they check.
 */
#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "tests/game/player/PlayerTestKit.h"

using game::PlayerSampleType;
using testkit::Frames;
using testkit::RunFor;

namespace {

struct Movement : ::testing::Test {
    testkit::PlayerRig rig;
    void SetUp() override {
        rig.movement->ToggleInput(true);
        Frames(rig.loop, 30);  // settle on the floor
        rig.events.Clear();
    }
    // Input state is global and outlives the rig, so a touch left down would reach the next test.
    void TearDown() override { eng::Input::Reset(); }
};

}  // namespace

TEST(PlayerMovementStart, FirstStepAnnouncesNoMoveOnceWithTheCharactersLayer) {
    testkit::PlayerRig rig;
    Frames(rig.loop, 20);
    ASSERT_EQ(rig.events.Count("OnPlaySFXEvent"), 1);
    EXPECT_EQ(rig.events.samples[0], PlayerSampleType::MoveNone);
    EXPECT_EQ(rig.events.layers[0], 11);
    EXPECT_TRUE(rig.movement->IsGrounded());
}

TEST(PlayerMovementSounds, AnnouncedOncePerChange) {
    using S = PlayerSampleType;
    testkit::PlayerRig rig;
    // A reference to the rig's own list: it grows as the loop runs and is emptied by
    // events.Clear().
    auto& samples = rig.events.samples;
    rig.movement->ToggleInput(true);
    // Held down on the ground from the first step: one MoveNone and no push.
    rig.Touch(1500);
    Frames(rig.loop, 20);
    EXPECT_EQ(samples, (std::vector<S>{S::MoveNone}));
    EXPECT_TRUE(rig.movement->IsGrounded());
    EXPECT_NEAR(rig.body->velocity().y, 0, 1e-3);
    // Leaving the ground while still holding: one MoveDown; landed again: one MoveNone.
    rig.body->SetPosition({rig.player->transform().position().x, 4});
    // Five frames are enough to notice the lost ground but too few to fall back from height 4.
    Frames(rig.loop, 5);
    EXPECT_EQ(samples, (std::vector<S>{S::MoveNone, S::MoveDown}));
    Frames(rig.loop, 60);
    EXPECT_TRUE(rig.movement->IsGrounded());
    EXPECT_EQ(samples, (std::vector<S>{S::MoveNone, S::MoveDown, S::MoveNone}));

    // Held up for many steps: one announcement, at the first step.
    rig.events.Clear();
    // The down touch gives way to an up touch with no release between them, and no MoveNone is
    // announced on the way.
    rig.Touch(100);
    Frames(rig.loop, 20);
    EXPECT_EQ(samples, (std::vector<S>{S::MoveUp}));
    EXPECT_GT(rig.body->velocity().y, 0);
    EXPECT_FALSE(rig.movement->IsGrounded());
    // Let go: one MoveNone however long.
    rig.Release();
    Frames(rig.loop, 60);
    EXPECT_EQ(samples, (std::vector<S>{S::MoveUp, S::MoveNone}));
    for (int layer : rig.events.layers) EXPECT_EQ(layer, 11);
}

TEST_F(Movement, DeathSlowsToRestThenRaisesDeathEventOneFrameLater) {
    ASSERT_NEAR(rig.body->velocity().x, 6, 1e-3);
    rig.movement->DeathMovementOverTime();
    double t0 = eng::Time::time();
    EXPECT_EQ(rig.events.playerData->currentPlayerSample, PlayerSampleType::Death);
    EXPECT_TRUE(rig.movement->paused());
    EXPECT_TRUE(rig.movement->deathActive());

    // Half of the 1.5 s that the slowing takes, so the speed has gone from 6 to 3.
    RunFor(rig.loop, 0.75f);
    EXPECT_NEAR(rig.body->velocity().x, 3, 0.1);  // linear: half way, half speed

    double restTime = -1;
    int64_t restFrame = -1, eventFrame = -1;
    // Ticks one frame at a time to note the frame of rest and the frame of the event separately,
    // with -1 for not seen yet. The limit of 200 ticks, about 3.3 s, ends the loop if the event
    // never comes.
    for (int i = 0; i < 200 && eventFrame < 0; ++i) {
        rig.loop.Tick(1.0f / 60);
        // A squared length under 1e-10 is a speed under 1e-5, which leaves room for rounding.
        if (restFrame < 0 && rig.body->velocity().SqrMagnitude() < 1e-10f) {
            restFrame = eng::Time::frameCount();
            restTime = eng::Time::time();
        }
        if (eventFrame < 0 && rig.events.Count("DeathEvent") == 1) eventFrame = eng::Time::frameCount();
    }
    ASSERT_GE(restFrame, 0);
    // Rest is noticed only at the end of a tick, hence the tolerance of one frame.
    EXPECT_NEAR(restTime - t0, 1.5f, 1.0f / 60 + 1e-3);
    EXPECT_EQ(eventFrame, restFrame + 1);
    EXPECT_FALSE(rig.movement->deathActive());
    Frames(rig.loop, 30);
    EXPECT_EQ(rig.events.Count("DeathEvent"), 1);
}

TEST_F(Movement, DeathThatNeverComesToRestEndsAtTheTimeOut) {
    // Off the end of the floor: the body falls for ever and never rests.
    rig.movement->DeathTimeOut = 4;
    rig.body->SetPosition({5000, 0.5f});
    rig.movement->DeathMovementOverTime();
    // The two runs end at 3.9 s and 4.1 s, on either side of the 4 s time-out.
    RunFor(rig.loop, 3.9f);
    EXPECT_EQ(rig.events.Count("DeathEvent"), 0);
    EXPECT_TRUE(rig.movement->deathActive());
    RunFor(rig.loop, 0.2f);
    EXPECT_EQ(rig.events.Count("DeathEvent"), 1);
    EXPECT_FALSE(rig.movement->deathActive());
    EXPECT_LT(rig.body->velocity().y, -10);  // still falling
    EXPECT_EQ(rig.body->velocity().x, 0);
}

TEST_F(Movement, SecondDeathCallOnlySetsTheSample) {
    rig.movement->DeathMovementOverTime();
    // Overwritten so that the Death sample found below can only come from the second call.
    rig.events.playerData->currentPlayerSample = PlayerSampleType::MoveUp;
    rig.movement->DeathMovementOverTime();
    EXPECT_EQ(rig.events.playerData->currentPlayerSample, PlayerSampleType::Death);
    EXPECT_TRUE(rig.movement->paused());  // not flipped back by a second pause
    RunFor(rig.loop, 3.0f);
    EXPECT_EQ(rig.events.Count("DeathEvent"), 1);
}

TEST_F(Movement, CancelledDeathRaisesNothingAndResumes) {
    rig.movement->DeathMovementOverTime();
    // Well inside the 1.5 s of slowing, so the cancel comes before rest and before the event.
    RunFor(rig.loop, 0.5f);
    eng::LogCapture log;
    rig.movement->DeathsequenceCancel();
    EXPECT_FALSE(rig.movement->paused());
    EXPECT_TRUE(log.Has("----------RESUME"));
    EXPECT_TRUE(rig.movement->deathActive());  // left for the caller
    RunFor(rig.loop, 3.0f);
    EXPECT_EQ(rig.events.Count("DeathEvent"), 0);
    // Forward motion is back.
    EXPECT_NEAR(rig.body->velocity().x, 6, 1e-3);
}

TEST_F(Movement, DeadStopHaltsAtOnceWithoutEvent) {
    // The upward speed shows that only the sideways part is halted.
    rig.body->SetVelocity({6, 2});
    rig.movement->DeathDeadStop();
    EXPECT_EQ(rig.body->velocity().x, 0);
    EXPECT_FLOAT_EQ(rig.body->velocity().y, 2);
    EXPECT_TRUE(rig.movement->paused());
    EXPECT_NE(rig.events.playerData->currentPlayerSample, PlayerSampleType::Death);
    RunFor(rig.loop, 2.0f);
    EXPECT_EQ(rig.events.Count("DeathEvent"), 0);
    // Guarded like the death sequence.
    rig.movement->DeathMovementOverTime();
    // Pause is a toggle, so a second death that paused again would read as not paused here.
    EXPECT_TRUE(rig.movement->paused());
    rig.movement->SetDeathActiveState(false);
    EXPECT_FALSE(rig.movement->deathActive());
}

TEST_F(Movement, PositionBroadcastEveryTwoSecondsStopsWhilePaused) {
    // Just over two intervals of 2 s, hence two broadcasts.
    RunFor(rig.loop, 4.01f);
    EXPECT_EQ(rig.events.Count("OnPlayerPositionBroadcasted"), 2);
    eng::Vec2 last = rig.events.playerData->GetLastKnowPosistion();
    EXPECT_GT(last.x, 6.0f);  // it has run on

    rig.movement->Pause();
    RunFor(rig.loop, 5.0f);
    EXPECT_EQ(rig.events.Count("OnPlayerPositionBroadcasted"), 2);
    rig.movement->Pause();
    // One interval after resuming brings one broadcast; those missed during the 5 s pause are not
    // made up.
    RunFor(rig.loop, 2.01f);
    EXPECT_EQ(rig.events.Count("OnPlayerPositionBroadcasted"), 3);
}

TEST_F(Movement, ResetPutsTheCharacterBackAtRestAfterADelay) {
    rig.Touch(100);
    RunFor(rig.loop, 0.5f);
    rig.Release();
    rig.movement->Pause();
    rig.movement->DelayResetMovementToStart();
    // Still away from the start at 0.25 s and back at 0.35 s, so the delay ends between the two.
    RunFor(rig.loop, 0.25f);
    EXPECT_GT(rig.player->transform().position().x, 1.0f);
    RunFor(rig.loop, 0.1f);
    eng::Vec3 p = rig.player->transform().position();
    EXPECT_NEAR(p.x, rig.movement->startPosition().x, 1e-3);
    EXPECT_NEAR(p.z, 0, 1e-6);
    EXPECT_TRUE(rig.movement->paused());  // the pause is left as it was
    EXPECT_FALSE(rig.up->sequenceRunning());
}
