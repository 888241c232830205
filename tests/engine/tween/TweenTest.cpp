/*
 * Steps a real scene in frames of a sixteenth of a second and compares what running tweens write
 * with values worked out by hand. A tween is started for an owning game object, writes into a
 * component or transform as the frame loop ticks, and is then paused, killed or queried through
 * its handle. The fixture resets the global time around each of its cases, because some of them
 * change the time scale. The easing functions are checked separately as plain functions, with no
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"

using namespace eng;

namespace {

// Gives a tween a plain float to write, on an object whose activity and destruction the scene
// controls.
struct Value : Component {
    float v = 0;
};

struct TweenFixture : ::testing::Test {
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }
    Scene scene;
    // Declared after the scene because it is built from it; members are destroyed in reverse
    // order, so the loop goes first.
    FrameLoop loop{scene};
    // 1/16 s frames add up exactly in floats.
    void Seconds(float s) {
        // Rounding yields a whole number of frames: 0.75 s is 12 and 0.25 s is 4. Times that are
        // not multiples of 1/16 s would land on the nearest frame.
        for (int i = 0, n = static_cast<int>(std::lround(s * 16)); i < n; ++i) loop.Tick(1.0f / 16);
    }
    Value* MakeValue(const char* name = "V") { return scene.CreateObject(name)->AddComponent<Value>(); }
    // The getter and setter hold a bare pointer to the component, so they may run only while it
    // lives. Passing its game object as the owner is what ties the tween to that lifetime.
    TweenHandle TweenValue(Value* c, float to, float duration) {
        return Tween::To(
            c->gameObject(), [c] { return c->v; }, [c](float x) { c->v = x; }, to, duration);
    }
};

}  // namespace

TEST(Ease, EndpointsAndMidpoints) {
    struct Case {
        Ease ease;
        // Expected value at half time. Mirrored in and out forms add up to 1, such as 0.25 and
        // 0.75 for quad or -0.0876975 and 1.0876975 for back, which leaves the range 0 to 1. The
        // circular one is 1 - sqrt(0.75) = 0.1339746.
        float mid;
    } cases[] = {
        {Ease::Default, 0.75f},      {Ease::Linear, 0.5f},       {Ease::OutQuad, 0.75f},
        {Ease::InQuad, 0.25f},       {Ease::InOutQuad, 0.5f},    {Ease::OutBack, 1.0876975f},
        {Ease::InBack, -0.0876975f}, {Ease::InCirc, 0.1339746f}, {Ease::OutCirc, 0.8660254f},
        {Ease::InOutSine, 0.5f},     {Ease::OutCubic, 0.875f},   {Ease::InCubic, 0.125f},
    };
    for (const Case& c : cases) {
        // Adds the ease's number to a failure message, since the table's rows share the same
        // checks.
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(EaseValue(c.ease, 0), 0, 1e-6);
        EXPECT_NEAR(EaseValue(c.ease, 1), 1, 1e-6);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.mid, 1e-5);
    }
}

TEST_F(TweenFixture, MoveReachesTargetAndCompletesOnce) {
    GameObject* o = scene.CreateObject("Mover");
    o->transform().SetPosition({1, 1, 5});
    int done = 0;
    TweenHandle h = Tween::Move(o->transform(), {3, 5, 5}, 1.0f).OnComplete([&done] { ++done; });
    ASSERT_TRUE(h);
    Seconds(0.5f);
    // Default easing is out-quad: three quarters of the way at half time.
    EXPECT_NEAR(o->transform().position().x, 1 + 2 * 0.75f, 1e-4);
    EXPECT_NEAR(o->transform().position().y, 1 + 4 * 0.75f, 1e-4);
    EXPECT_EQ(done, 0);
    // Brings the total to 1.25 s, past the one-second duration, so the exact comparison below also
    // rules out an overshoot.
    Seconds(0.75f);
    EXPECT_EQ(o->transform().position(), (Vec3{3, 5, 5}));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(h.IsActive());
    Seconds(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::ActiveCount(scene), 0);
}

TEST_F(TweenFixture, SingleAxisAndScaleTweensLeaveOtherAxesAlone) {
    GameObject* o = scene.CreateObject("Axis");
    o->transform().SetPosition({1, 2, 3});
    // This tween and the next write the same position. If either wrote back an axis other than its
    // own, it would undo the other's progress.
    Tween::MoveX(o->transform(), 10, 0.5f).SetEase(Ease::Linear);
    Tween::MoveLocalY(o->transform(), -4, 0.5f).SetEase(Ease::Linear);
    Tween::Scale(o->transform(), 2, 0.5f);
    Seconds(0.25f);
    // Linear at half time: x is 1 + 9 * 0.5 = 5.5 and y is 2 - 6 * 0.5 = -1.
    EXPECT_NEAR(o->transform().position().x, 5.5f, 1e-4);
    EXPECT_NEAR(o->transform().position().y, -1.0f, 1e-4);
    Seconds(0.5f);
    EXPECT_EQ(o->transform().position(), (Vec3{10, -4, 3}));
    EXPECT_EQ(o->transform().localScale(), (Vec3{2, 2, 2}));
}

TEST_F(TweenFixture, CurveEaseFollowsTheConfiguredCurve) {
    Value* c = MakeValue();
    Curve curve;
    // The curve reaches 1 at half time and then stays flat. A quarter of the way in it gives 0.5,
    // so the value is 5; at half time the value is already 10, although the tween is still
    // running.
    curve.keys = {{0, 0}, {0.5f, 1}, {1, 1}};
    TweenValue(c, 10, 1).SetEase(curve);
    Seconds(0.25f);
    EXPECT_NEAR(c->v, 5, 1e-4);
    Seconds(0.25f);
    EXPECT_NEAR(c->v, 10, 1e-4);
}

TEST_F(TweenFixture, LoopsRestartYoyoAndForever) {
    Value* yoyo3 = MakeValue("A");
    Value* yoyo2 = MakeValue("B");
    Value* forever = MakeValue("C");
    int done3 = 0, done2 = 0, doneForever = 0;
    TweenValue(yoyo3, 1, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo).OnComplete([&] { ++done3; });
    TweenValue(yoyo2, 1, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done2; });
    TweenHandle f =
        TweenValue(forever, 1, 1).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++doneForever; });
    // At 1.5 s the yoyo is at 1 - 0.5 and the endless tween at 0 + 0.5: equal numbers, moving in
    // opposite directions.
    Seconds(1.5f);
    EXPECT_NEAR(yoyo3->v, 0.5f, 1e-4);    // on the way back
    EXPECT_NEAR(forever->v, 0.5f, 1e-4);  // restarted from the start
    // At 2.25 s the three-cycle yoyo is a quarter into its third cycle, going forward again, while
    // the two-cycle one ended at 2 s.
    Seconds(0.75f);
    EXPECT_NEAR(yoyo3->v, 0.25f, 1e-4);
    EXPECT_EQ(yoyo2->v, 0.0f);  // two cycles end back at the start
    EXPECT_EQ(done2, 1);
    Seconds(1);
    EXPECT_EQ(yoyo3->v, 1.0f);  // the third cycle ends at the target
    EXPECT_EQ(done3, 1);
    Seconds(10);
    EXPECT_TRUE(f.IsActive());
    EXPECT_EQ(doneForever, 0);
    f.Kill(true);  // an endless loop completed by hand stops on its target
    EXPECT_EQ(forever->v, 1.0f);
    EXPECT_EQ(doneForever, 1);
}

TEST_F(TweenFixture, PausePlayToggleAndKill) {
    Value* c = MakeValue();
    int done = 0;
    TweenHandle h = TweenValue(c, 1, 1).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Seconds(0.25f);
    h.Pause();
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_TRUE(h.IsActive());
    // The paused second does not count towards the duration: the value is still 0.25 afterwards,
    // and a quarter second after resuming it is 0.5.
    Seconds(1);
    EXPECT_NEAR(c->v, 0.25f, 1e-4);
    h.TogglePause();
    Seconds(0.25f);
    EXPECT_NEAR(c->v, 0.5f, 1e-4);
    h.Kill();  // stays where it is, no callback
    Seconds(1);
    EXPECT_NEAR(c->v, 0.5f, 1e-4);
    EXPECT_EQ(done, 0);

    // A stale handle does nothing to the tween that reuses its slot.
    Value* d = MakeValue("D");
    TweenHandle fresh = TweenValue(d, 4, 1).OnComplete([&] { ++done; });
    h.Pause();
    h.Kill(true);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    // Completing by hand writes the target and runs the callback. The count going from 0 to 1 here
    // also shows that the stale handle's Kill(true) ran nothing.
    fresh.Kill(true);
    EXPECT_EQ(d->v, 4.0f);
    EXPECT_EQ(done, 1);

    TweenHandle empty;  // never started: every call is harmless
    empty.SetEase(Ease::OutBack).SetLoops(2).OnComplete([] {}).Kill(true);
    EXPECT_FALSE(empty);
}

TEST_F(TweenFixture, DelayWaitsAndStartsFromTheValueAtThatMoment) {
    Value* c = MakeValue();
    TweenValue(c, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Seconds(0.25f);
    c->v = 6;  // changed during the delay: the tween starts from here
    Seconds(0.25f);
    EXPECT_EQ(c->v, 6.0f);
    // Half of the way from 6 to 10 is 8. Had the start value been read when the tween was created,
    // this would be 5.
    Seconds(0.5f);
    EXPECT_NEAR(c->v, 8.0f, 1e-4);
}

TEST_F(TweenFixture, RealTimeTweenRunsWhileGameTimeStands) {
    Value* real = MakeValue("R");
    Value* game = MakeValue("G");
    TweenValue(real, 1, 1).SetEase(Ease::Linear).SetRealTime(true);
    TweenValue(game, 1, 1).SetEase(Ease::Linear);
    Time::SetTimeScale(0);
    Seconds(0.5f);
    EXPECT_NEAR(real->v, 0.5f, 1e-4);
    EXPECT_EQ(game->v, 0.0f);
    // At half speed the next 0.5 s of real time is 0.25 s of game time, so the real-time tween
    // finishes while the other reaches a quarter.
    Time::SetTimeScale(0.5f);
    Seconds(0.5f);
    EXPECT_NEAR(real->v, 1.0f, 1e-4);
    EXPECT_NEAR(game->v, 0.25f, 1e-4);
}

TEST_F(TweenFixture, ShakeStaysWithinStrengthAndReturnsExactlyToRest) {
    GameObject* parent = scene.CreateObject("Rig");
    parent->transform().SetLocalPosition({1.25f, 2, -10});
    TweenHandle h = Tween::ShakePosition(parent->transform(), 0.5f, 0.8f, 25, 45, false, true);
    ASSERT_TRUE(h);
    float largest = 0;
    // Seven frames are 0.4375 s, so each sample falls inside the half-second shake.
    for (int i = 0; i < 7; ++i) {
        loop.Tick(1.0f / 16);
        Vec3 p = parent->transform().localPosition();
        EXPECT_EQ(p.z, -10.0f);
        largest = std::max(largest, (p - Vec3{1.25f, 2, -10}).Magnitude());
    }
    // The lower bound rules out a shake that never moves; the upper one leaves a little room for
    // float rounding.
    EXPECT_GT(largest, 0.05f);
    EXPECT_LE(largest, 0.8f + 1e-4f);
    Seconds(0.25f);
    EXPECT_EQ(parent->transform().localPosition(), (Vec3{1.25f, 2, -10}));
    EXPECT_FALSE(h.IsActive());

    // Snapped shakes only visit whole units; a scale shake comes back to its scale.
    Tween::ShakePosition(parent->transform(), 0.5f, 3, 20, 90, true, false);
    Tween::ShakeScale(parent->transform(), 0.5f, 0.5f);
    for (int i = 0; i < 7; ++i) {
        loop.Tick(1.0f / 16);
        Vec3 p = parent->transform().localPosition();
        // The rest position has x = 1.25, so a whole x means the resulting position is snapped and
        // not merely the offset added to it.
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
    Seconds(0.25f);
    EXPECT_EQ(parent->transform().localPosition(), (Vec3{1.25f, 2, -10}));
    EXPECT_EQ(parent->transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TweenFixture, OverlappingShakesRestWhereTheFirstBegan) {
    GameObject* o = scene.CreateObject("Rig");
    o->transform().SetLocalPosition({2, 3, -10});
    // A shake lasts 0.2 s and a new one starts every 0.0625 s, so later ones begin while the
    // object is displaced. If they took that displaced position as their rest, the object would
    // end up away from (2, 3, -10).
    for (int i = 0; i < 12; ++i) {
        Tween::ShakePosition(o->transform(), 0.2f, 1.5f, 30, 90, false, i % 2 == 0);
        loop.Tick(1.0f / 16);
    }
    Seconds(0.5f);
    EXPECT_EQ(o->transform().localPosition(), (Vec3{2, 3, -10}));
}

TEST_F(TweenFixture, ShakeOfNoDurationDoesNothing) {
    GameObject* o = scene.CreateObject("Still");
    TweenHandle h = Tween::ShakePosition(o->transform(), 0, 5);
    EXPECT_FALSE(h);
    Seconds(0.25f);
    EXPECT_EQ(o->transform().localPosition(), (Vec3{}));
    EXPECT_EQ(Tween::ActiveCount(scene), 0);
}

TEST_F(TweenFixture, DestroyedOwnerEndsItsTweensWithoutCallingThem) {
    GameObject* parent = scene.CreateObject("Parent");
    GameObject* child = scene.CreateObject("Child", parent);
    Value* c = parent->AddComponent<Value>();
    auto* cam = scene.CreateObject("Cam")->AddComponent<Camera>();
    int calls = 0;
    TweenValue(c, 1, 1).OnComplete([&] { ++calls; });
    Tween::Move(child->transform(), {5, 5, 0}, 1).OnComplete([&] { ++calls; });
    Tween::OrthoSize(*cam, 2, 1).OnComplete([&] { ++calls; });
    Seconds(0.25f);
    // The child goes with its parent, so the tween owned by the child must end as well as the one
    // owned by the parent.
    scene.Destroy(parent);
    scene.Destroy(cam->gameObject());
    Seconds(2);  // the records would write into freed objects here if they lived on
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tween::ActiveCount(scene), 0);
}

TEST_F(TweenFixture, InactiveOwnerKeepsTweening) {
    Value* c = MakeValue();
    TweenValue(c, 1, 0.5f);
    // Deactivating an object stops its sequences, but its tweens run on to their target.
    c->gameObject()->SetActive(false);
    Seconds(0.5f);
    EXPECT_EQ(c->v, 1.0f);
}

TEST_F(TweenFixture, CompletionCallbackMayStartAndKillTweens) {
    Value* a = MakeValue("A");
    Value* b = MakeValue("B");
    int bDone = 0, selfKills = 0;
    TweenHandle hb = TweenValue(b, 1, 2).OnComplete([&] { ++bDone; });
    // Both handles are declared before the tween starts because its callback captures them by
    // reference and uses them when it runs later.
    TweenHandle ha;
    TweenHandle next;
    ha = TweenValue(a, 1, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        EXPECT_EQ(a->v, 1.0f);  // the final value is written first
        ha.Kill(true);          // its own, already ended: harmless
        ++selfKills;
        hb.Kill();
        next = TweenValue(a, 0, 0.5f).SetEase(Ease::Linear);
    });
    Seconds(0.25f);
    EXPECT_EQ(selfKills, 1);
    EXPECT_FALSE(hb.IsActive());
    EXPECT_EQ(a->v, 1.0f);  // the new tween first moves on the next frame
    Seconds(0.25f);
    EXPECT_NEAR(a->v, 0.5f, 1e-4);
    Seconds(1);
    EXPECT_EQ(bDone, 0);
    EXPECT_EQ(a->v, 0.0f);
}

TEST_F(TweenFixture, KillByOwnerCompletesOnlyThatOwnersTweens) {
    Value* a = MakeValue("A");
    Value* b = MakeValue("B");
    int done = 0;
    TweenValue(a, 3, 1).OnComplete([&] {
        ++done;
        TweenValue(a, 7, 1);  // started by the kill's callback: not part of it
    });
    TweenValue(a, 3, 1).OnComplete([&] { ++done; });
    TweenValue(b, 3, 1);
    // The result counts the tweens that were ended, here the two on this owner when the call
    // began.
    EXPECT_EQ(Tween::Kill(a->gameObject(), true), 2);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(a->v, 3.0f);
    // What remains is the tween to 7 started by the callback and the one on b.
    EXPECT_EQ(Tween::ActiveCount(scene), 2);
    EXPECT_EQ(Tween::Kill(b->gameObject()), 1);
    EXPECT_EQ(Tween::Kill(nullptr), 0);
}

TEST_F(TweenFixture, FullPoolRefusesWithOneErrorLine) {
    Tween::SetCapacity(scene, 2, 100);
    Value* c = MakeValue();
    LogCapture log;
    EXPECT_TRUE(TweenValue(c, 1, 0.25f));
    EXPECT_TRUE(TweenValue(c, 1, 1));
    EXPECT_FALSE(TweenValue(c, 1, 1));
    EXPECT_FALSE(TweenValue(c, 1, 1));
    // Two starts were refused, but the repeated refusal does not log again.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Has("capacity of 2"));
    Seconds(0.25f);  // one ends: room again
    EXPECT_TRUE(TweenValue(c, 1, 1));
    EXPECT_EQ(Tween::ActiveCount(scene), 2);
}

TEST_F(TweenFixture, StartsOutsideASceneAreRefused) {
    LogCapture log;
    GameObject loose("Loose");
    // This object was made directly and not by a scene, so there is no scene to run its tween. The
    // next call has no owner at all; each of the two refusals logs its own error.
    EXPECT_FALSE(Tween::Move(loose.transform(), {1, 1, 1}, 1));
    EXPECT_FALSE(Tween::To(
        nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f));
    EXPECT_EQ(log.ErrorCount(), 2);
}
